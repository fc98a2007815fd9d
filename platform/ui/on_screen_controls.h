#pragma once
// The on-screen input layer for touch: controls that drive the axes and buttons of
// VirtualInput while a finger holds them, and run their bound operations the moment they are
// pressed (a jump button must not wait for the finger to lift). Each sits on an entity with a
// Button, which gives it its hit area and its pressed look.
//
// OnScreenLayer shows the controls on touch devices (or when the setting "onScreenControls"
// is "on"; "off" hides them), and on the first touch of the run; Gizle/Goster hide and show.
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/scene/registry.h"

namespace pz {

class OnScreenControl : public Component {
  public:
    /// An axis of VirtualInput set to axisValue while held ("" for none).
    std::string axis;
    /// The axis value while held, -1 to 1.
    float axisValue = 0;
    /// A button of VirtualInput held while held ("" for none).
    std::string button;
    /// Run at the press, and when the last pointer lets go.
    std::vector<OpCall> onPress;
    std::vector<OpCall> onRelease;
    bool held = false;

    void press();
    void release();
    void onDestroy() override;
    void onActivationChanged(bool on) override;

    static void describe(Describe<OnScreenControl>& d) {
        d.field("axis", &OnScreenControl::axis)
            .field("axisValue", &OnScreenControl::axisValue)
            .field("button", &OnScreenControl::button)
            .field("onPress", &OnScreenControl::onPress)
            .field("onRelease", &OnScreenControl::onRelease)
            .field("held", &OnScreenControl::held)
            .op("press", &OnScreenControl::press)
            .op("release", &OnScreenControl::release);
    }
};

class OnScreenLayer : public Component {
  public:
    /// The entity holding the controls.
    EntityRef controls;
    /// "auto" (touch devices), "on" or "off"; the setting "onScreenControls" overrides it.
    std::string mode = "auto";
    bool shown = false;

    void onStart() override;
    void onFrame() override;
    void Goster();
    void Gizle();

    static void describe(Describe<OnScreenLayer>& d) {
        d.field("controls", &OnScreenLayer::controls)
            .field("mode", &OnScreenLayer::mode)
            .field("shown", &OnScreenLayer::shown)
            .op("Goster", &OnScreenLayer::Goster)
            .op("Gizle", &OnScreenLayer::Gizle);
    }

  private:
    void apply(bool on);
    bool hiddenByPlayer_ = false;
};

}  // namespace pz
