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
