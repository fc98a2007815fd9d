#pragma once
// Feeds Input once a frame: clears the per-frame states, reads SDL's events when SDL video is
// up (keys, mouse, fingers, text, focus, quit, resizes) and plays the input script.
// With no SDL video (headless runs and tests) only the script feeds it.
#include <memory>
#include <optional>

#include "platform/engine/engine.h"
#include "platform/input/input_script.h"

namespace pz {

class InputSystem : public System {
public:
    InputSystem();
    ~InputSystem() override;

    /// Replays this script from now on (times count from the start of the run).
    void setScript(InputScript script);
    const InputScript* script() const { return script_ ? &*script_ : nullptr; }

    void beginFrame() override;
    void endFrame() override;

private:
    void pollSdl();
    std::optional<InputScript> script_;
};

}  // namespace pz
