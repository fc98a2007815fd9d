#pragma once
// A UI button: a press and a release on the same button is a click, which runs the
// operations bound in the scene (onClick) and any listeners. A button that is not
// interactable does nothing and looks greyed; hover and press tint the target image.
#include <functional>
#include <vector>

#include "platform/engine/component.h"
#include "platform/scene/registry.h"
#include "platform/ui/image.h"

namespace pz {

class Button : public Component {
  public:
    bool interactable = true;
    /// The image the looks tint; none: the Image on this entity.
    Ref<Image> targetGraphic;
    Color normalColor{1, 1, 1, 1};
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.6f, 0.6f, 0.6f, 0.5f};
    std::vector<OpCall> onClick;

    /// Runs the click now when interactable and shown; returns whether it ran.
    bool click();
    void addListener(std::function<void()> fn) { listeners_.push_back(std::move(fn)); }
    void removeAllListeners() { listeners_.clear(); }

    /// The look now, as the UI system sees the pointers: hovered while a pointer is over it,
    /// pressed while a pointer that went down on it is still down.
    Color currentTint() const;
    Image* target() const;
    bool hovered = false, pressed = false;

    static void describe(Describe<Button>& d) {
        d.field("interactable", &Button::interactable)
            .field("targetGraphic", &Button::targetGraphic)
            .field("normalColor", &Button::normalColor)
            .field("highlightedColor", &Button::highlightedColor)
            .field("pressedColor", &Button::pressedColor)
            .field("disabledColor", &Button::disabledColor)
            .field("onClick", &Button::onClick);
    }

  private:
    std::vector<std::function<void()>> listeners_;
};

}  // namespace pz
