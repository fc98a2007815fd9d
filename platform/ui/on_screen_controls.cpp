#include "platform/ui/on_screen_controls.h"

#include "platform/engine/settings.h"
#include "platform/input/input.h"
#include "platform/input/virtual_input.h"

namespace pz {

void OnScreenControl::press() {
    if (held) return;
    held = true;
    if (!axis.empty()) VirtualInput::setAxis(axis, axisValue);
    if (!button.empty()) VirtualInput::setButton(button, true);
    for (const OpCall& c : onPress) c.invoke();
}

void OnScreenControl::release() {
    if (!held) return;
    held = false;
    // Another control may have set the axis since; only our own value is taken back.
    if (!axis.empty() && VirtualInput::onScreenAxis(axis) == axisValue) VirtualInput::setAxis(axis, 0);
    if (!button.empty()) VirtualInput::setButton(button, false);
    for (const OpCall& c : onRelease) c.invoke();
}

void OnScreenControl::onDestroy() { release(); }

void OnScreenControl::onActivationChanged(bool on) {
    if (!on) release();  // a hidden control holds nothing
}

void OnScreenLayer::onStart() {
    mode = Settings::getString("onScreenControls", mode);
    apply(mode == "on" || (mode == "auto" && Input::touchSeen()));
}

void OnScreenLayer::onFrame() {
    if (mode == "auto" && !shown && !hiddenByPlayer_ && Input::touchSeen()) apply(true);
}

void OnScreenLayer::Goster() {
    hiddenByPlayer_ = false;
    apply(true);
}

void OnScreenLayer::Gizle() {
    hiddenByPlayer_ = true;
    apply(false);
}

void OnScreenLayer::apply(bool on) {
    shown = on;
    if (Entity* c = controls.get()) c->setActive(on);
}

}  // namespace pz
