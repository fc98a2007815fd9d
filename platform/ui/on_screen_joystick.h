#pragma once
// The on-screen joystick: a base image a finger (or the mouse) presses and drags; its knob
// follows the pointer inside the base's circle and springs back to the centre on release.
// One pointer holds it at a time, so under multi-touch another finger can work the buttons
// beside it. The UISystem hands it its pointer; the game reads Horizontal (-1 to 1).
#include <cstdint>

#include "platform/engine/component.h"
#include "platform/render/camera_math.h"
#include "platform/scene/registry.h"

namespace pz {

class OnScreenJoystick : public Component {
  public:
    /// The knob image, a child placed at the base's centre.
    EntityRef knob;
    /// Share of the radius around the centre that reads as 0, so a resting thumb stands still.
    float deadZone = 0.15f;
    /// The current values, -1 to 1 (Vertical up positive); 0 while not held.
    float Horizontal = 0;
    float Vertical = 0;
    bool held = false;

    /// The holding pointer is at `p`; `base` is the base's window rectangle (both in window
    /// pixels). The offset from the centre, over the base's radius, gives the values.
    void follow(Vec2 p, Rect base);
    /// Back to the centre.
    void release();

    void onActivationChanged(bool on) override;
    void onDestroy() override { release(); }

    static void describe(Describe<OnScreenJoystick>& d) {
        d.field("knob", &OnScreenJoystick::knob)
            .field("deadZone", &OnScreenJoystick::deadZone)
            .field("Horizontal", &OnScreenJoystick::Horizontal)
            .field("Vertical", &OnScreenJoystick::Vertical)
            .field("held", &OnScreenJoystick::held);
    }

  private:
    void placeKnob(float x, float y);
};

}  // namespace pz
