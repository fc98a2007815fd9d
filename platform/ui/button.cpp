#include "platform/ui/button.h"

namespace pz {

bool Button::click() {
    if (!interactable || !isActiveAndEnabled()) return false;
    // Copies: a handler may change the bindings or destroy this button.
    std::vector<OpCall> calls = onClick;
    std::vector<std::function<void()>> fns = listeners_;
    for (const OpCall& c : calls) c.invoke();
    for (auto& f : fns) f();
    return true;
}

void Button::holdChanged(bool held) {
    if (held == holdReported_ || (held && !interactable)) return;
    holdReported_ = held;
    std::vector<std::function<void(bool)>> fns = holdListeners_;
    for (auto& f : fns) f(held);
}

Color Button::currentTint() const {
    if (!interactable) return disabledColor;
    if (pressed && hovered) return pressedColor;
    if (hovered || pressed) return highlightedColor;
    return normalColor;
}

Image* Button::target() const {
    if (Image* i = targetGraphic.get()) return i;
    return getComponent<Image>();
}

}  // namespace pz
