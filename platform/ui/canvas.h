#pragma once
// The root of a UI: children with RectTransforms are laid out in reference pixels
// (1280×720 by default) and scaled to the window matching its height, inside the same
// letterboxed area as the world camera. Higher sortingOrder draws on top.
#include "platform/engine/component.h"
#include "platform/render/camera_math.h"
#include "platform/scene/registry.h"

namespace pz {

class Canvas : public Component {
  public:
    Canvas();
    ~Canvas() override;

    int sortingOrder = 0;
    Vec2 referenceResolution{kReferenceWidth, kReferenceHeight};

    /// Window pixels per reference pixel inside the viewport.
    float scaleFor(const Rect& viewport) const;
    /// Canvases in creation order (inactive ones included).
    static const std::vector<Canvas*>& all();

    static void describe(Describe<Canvas>& d) {
        d.field("sortingOrder", &Canvas::sortingOrder).field("referenceResolution", &Canvas::referenceResolution);
    }
};

}  // namespace pz
