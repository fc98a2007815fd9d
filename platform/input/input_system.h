#pragma once
// Feeds Input once a frame: clears the per-frame states, reads SDL's events when SDL video is
// up (keys, mouse, fingers, text, focus, quit, resizes) and plays the input script.
// With no SDL video (headless runs and tests) only the script feeds it. Gamepads go through
// SDL's game-controller API: their buttons are the keys "pad a" ... (see input.h).
#include <memory>
#include <optional>
#include <string>

#include "platform/engine/engine.h"
#include "platform/input/input_script.h"

namespace pz {

/// Our key name for an SDL game-controller button ("pad a"), or empty.
std::string padKeyName(int sdlButton);
/// The left stick's raw SDL value as -1 to 1, 0 inside the dead zone.
float padStickValue(int raw);

class InputSystem : public System {
  public:
    InputSystem();
    ~InputSystem() override;

    /// Replays this script from now on (times count from the start of the run).
    void setScript(InputScript script);
    const InputScript* script() const { return script_ ? &*script_ : nullptr; }

    void beginFrame() override;
    /// The step consumed the presses kept for it.
    void physicsStep(float dt) override;
    void endFrame() override;

  private:
    void pollSdl();
    std::optional<InputScript> script_;
    bool pads_ = false;  // the game-controller subsystem is up
};

}  // namespace pz
