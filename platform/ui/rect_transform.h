#pragma once
// Placement of a UI element inside its parent's rectangle, in reference pixels with y up:
// the anchors pick a part of the parent (0–1), sizeDelta adds to that part's size, the pivot
// (0–1) is the point anchoredPosition moves from the anchors' reference point.
#include "platform/engine/component.h"
#include "platform/scene/registry.h"

namespace pz {

/// A rectangle in reference pixels, origin bottom-left, y up.
struct UiRect {
    float x = 0, y = 0, w = 0, h = 0;
    bool operator==(const UiRect&) const = default;
};

class RectTransform : public Component {
  public:
    /// The anchors, shares of the parent's size (0–1).
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    /// Shares of this element's own size (0–1).
    Vec2 pivot{0.5f, 0.5f};
    /// Added to the anchored part's size, reference pixels.
    Vec2 sizeDelta{100, 100};
    /// Offset of the pivot from the anchors' reference point, reference pixels.
    Vec2 anchoredPosition;

    /// This element's rectangle inside `parent`.
    UiRect layout(const UiRect& parent) const;

    static void describe(Describe<RectTransform>& d) {
        d.field("anchorMin", &RectTransform::anchorMin)
            .field("anchorMax", &RectTransform::anchorMax)
            .field("pivot", &RectTransform::pivot)
            .field("sizeDelta", &RectTransform::sizeDelta)
            .field("anchoredPosition", &RectTransform::anchoredPosition);
    }
};

}  // namespace pz
