#pragma once
// Presses a button in the next frame's input phase, where a replayed script presses it: add it
// to the engine's systems, set `path`, run a frame.
#include <string>
#include <utility>

#include "platform/engine/engine.h"
#include "platform/input/input_script.h"

namespace pz::test {

struct Clicker : System {
    /// The button's entity path; cleared once pressed.
    std::string path;
    void beginFrame() override {
        if (path.empty()) return;
        InputScript::Event e;
        e.kind = InputScript::Event::Click;
        e.name = std::exchange(path, {});
        InputScript::apply(e);
    }
};

}  // namespace pz::test
