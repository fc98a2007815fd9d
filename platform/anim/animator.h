#pragma once
// Plays an AnimatorController on its entity: every frame it follows the first transition
// whose conditions hold and shows the current state's frame on the entity's SpriteRenderer.
// Disabled, it stands still (parameters can still be set). Scaled time drives it, so a
// paused game freezes its animations.
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/animator_controller.h"
#include "platform/engine/component.h"
#include "platform/scene/registry.h"

namespace pz {

class Animator : public Component {
  public:
    const AnimatorController* controller = nullptr;
    /// Playback speed, a multiplier (1: as authored, 0: stopped).
    float speed = 1;

    /// Jumps to the state now, from its first frame. Unknown names log once.
    void Play(const std::string& state);
    void SetBool(std::string_view name, bool v);
    bool GetBool(std::string_view name) const;
    /// Set until a transition uses it (or ResetTrigger).
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    void SetFloat(std::string_view name, float v);
    float GetFloat(std::string_view name) const;
    void SetInteger(std::string_view name, int v);
    int GetInteger(std::string_view name) const;

    /// Swaps the state machine at run time: parameters reset, the new default state plays.
    void setController(const AnimatorController* c);
    /// Empty without a controller.
    const std::string& currentState() const;
    bool isInState(std::string_view name) const { return currentState() == name; }
    /// Index into the current state's frames.
    int currentFrame() const;
    /// Seconds in the current state.
    float stateTime() const { return time_; }

    void onStart() override;
    void onFrame() override;

    static void describe(Describe<Animator>& d) {
        AnimatorController::registerLoader();
        d.field("controller", &Animator::controller)
            .field("speed", &Animator::speed)
            .op("Play", &Animator::Play)
            .op("SetTrigger", &Animator::SetTrigger)
            .op("ResetTrigger", &Animator::ResetTrigger);
    }

  private:
    void ensureController();
    void enter(int state);
    void applyFrame();
    bool holds(const AnimatorController::Transition& t, bool self) const;
    float* value(std::string_view name, bool forWrite) const;
    void logOnce(const std::string& what) const;

    const AnimatorController* active_ = nullptr;  // what values_ and state_ belong to
    int state_ = -1;
    float time_ = 0;
    mutable std::vector<float> values_;
    mutable std::set<std::string> logged_;
};

/// A field check (Describe::field) for a component that plays `states` and sets `params` on the
/// animator its field names: the controller that animator runs has every one of them. An empty
/// reference passes (the component then animates nothing).
std::function<std::string(const Ref<Animator>&)> animatorWith(std::vector<std::string> states,
                                                              std::vector<std::string> params = {});

}  // namespace pz
