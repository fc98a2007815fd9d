#pragma once
// The root of a UI: children with RectTransforms are laid out in reference pixels
// (1280×720 by default) and scaled to the window matching its height, inside the 16:9
// letterboxed area of the window. A canvas that fits the window's shape takes the whole of a
// window narrower than 16:9 instead (960×720 reference pixels at 4:3), so its text and buttons
// stay as large as the height allows. Higher sortingOrder draws on top.
#include "platform/engine/component.h"
#include "platform/render/camera_math.h"
#include "platform/scene/registry.h"

namespace pz {

class Canvas : public Component {
  public:
    Canvas();
    ~Canvas() override;

    /// Drawing order among canvases: higher draws on top.
    int sortingOrder = 0;
    /// The size the layout is authored for, reference pixels.
    Vec2 referenceResolution{kReferenceWidth, kReferenceHeight};
    /// Laid out for any window shape from 4:3 to 16:9 (its scene anchors to the edges).
    bool fitWindowShape = false;

    /// Window pixels per reference pixel inside the viewport.
    float scaleFor(const Rect& viewport) const;
    /// Canvases in creation order (inactive ones included).
    static const std::vector<Canvas*>& all();

    static void describe(Describe<Canvas>& d) {
        d.field("sortingOrder", &Canvas::sortingOrder)
            .field("referenceResolution", &Canvas::referenceResolution)
            .field("fitWindowShape", &Canvas::fitWindowShape);
    }
};

}  // namespace pz
