#pragma once
// Animation state machines, loaded from assets/anim/NAME.json:
//
//   {"version": 1,
//    "parameters": {"isRunning": "bool", "Hit": "trigger", "speed": "float", "lives": "int"},
//    "default": "Idle",
//    "states": {"Idle": {"frames": ["sprites/hero/ninja_idle.png"], "fps": 8, "loop": true}, ...},
//    "transitions": [{"from": "Idle" | "Any", "to": "Run",
//                     "when": [{"param": "isRunning", "is": true}, {"trigger": "Hit"},
//                              {"param": "speed", "greater": 0.1}, ... "less", "equals", "notEquals"],
//                     "exitTime": false}]}
//
// Transitions are tried in file order, those from "Any" first. With "exitTime" a transition
// waits until the state has played through once.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/sprite.h"
#include "platform/scene/assets.h"

namespace pz {

class AnimatorController : public Asset {
  public:
    enum class ParamType { Bool, Trigger, Float, Int };
    struct Param {
        std::string name;
        ParamType type = ParamType::Bool;
    };
    struct State {
        std::string name;
        std::vector<const Sprite*> frames;
        float fps = 8;
        bool loop = true;
        /// Seconds to play every frame once.
        float length() const { return frames.empty() ? 0 : float(frames.size()) / fps; }
    };
    struct Condition {
        enum Op { IsTrue, IsFalse, Trigger, Greater, Less, Equals, NotEquals } op = IsTrue;
        int param = 0;
        float value = 0;
    };
    struct Transition {
        int from = -1;  // -1: any state
        int to = 0;
        std::vector<Condition> when;
        bool exitTime = false;
    };

    std::vector<Param> parameters;
    std::vector<State> states;
    std::vector<Transition> transitions;
    int defaultState = 0;

    /// -1 when there is none of that name.
    int stateIndex(std::string_view name) const;
    int paramIndex(std::string_view name) const;

    /// Reads "anim/hero_ninja.json"; throws std::runtime_error naming the file and the field.
    static std::unique_ptr<AnimatorController> load(const std::string& rel);
    /// Builds from the text of such a file; `file` names it in errors.
    static std::unique_ptr<AnimatorController> parse(const std::string& text, const std::string& file);
    /// Makes Assets::get<AnimatorController> use load(). Idempotent.
    static void registerLoader();
};

}  // namespace pz
