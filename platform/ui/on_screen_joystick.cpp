#include "platform/ui/on_screen_joystick.h"

#include <cmath>

#include "platform/ui/rect_transform.h"

namespace pz {

void OnScreenJoystick::follow(Vec2 p, Rect base) {
    float radius = std::min(base.w, base.h) * 0.5f;
    if (radius <= 0) return;
    held = true;
    // Window y grows downwards; the joystick's Vertical grows upwards.
    float x = (p.x - (base.x + base.w * 0.5f)) / radius;
    float y = -(p.y - (base.y + base.h * 0.5f)) / radius;
    float len = std::sqrt(x * x + y * y);
    if (len > 1) {
        x /= len;
        y /= len;
        len = 1;
    }
    placeKnob(x, y);
    if (len < deadZone) {
        Horizontal = Vertical = 0;
    } else {
        Horizontal = x;
        Vertical = y;
    }
}

void OnScreenJoystick::release() {
    held = false;
    Horizontal = Vertical = 0;
    placeKnob(0, 0);
}

void OnScreenJoystick::onActivationChanged(bool on) {
    if (!on) release();  // a hidden joystick holds nothing
}

void OnScreenJoystick::placeKnob(float x, float y) {
    Entity* k = knob.get();
    RectTransform* baseRect = getComponent<RectTransform>();
    RectTransform* r = k ? k->getComponent<RectTransform>() : nullptr;
    if (!r || !baseRect) return;
    // In the canvas's units: the knob's centre moves at most to the base's rim.
    float radius = std::min(baseRect->sizeDelta.x, baseRect->sizeDelta.y) * 0.5f;
    r->anchoredPosition = {x * radius, y * radius};
}

}  // namespace pz
