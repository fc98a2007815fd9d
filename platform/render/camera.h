#pragma once
// The main camera: its entity's position is the centre of the view; it shows `viewHeight`
// world units in height at the 16:9 landscape aspect, letterboxed into the window, or into the
// part of it a banner leaves free while one holds a strip at the top or the bottom.
#include <vector>

#include "platform/engine/component.h"
#include "platform/render/camera_math.h"
#include "platform/scene/registry.h"

namespace pz {

class Camera : public Component {
  public:
    Camera();
    ~Camera() override;

    Color backgroundColor{0.19f, 0.30f, 0.47f, 1};
    float viewHeight = kViewHeight;
    /// The view takes the whole window (a narrower window shows less of the sides) instead of
    /// the 16:9 letterbox: for a backdrop behind a menu laid out for any window shape.
    bool fillWindow = false;

    /// The first active, enabled camera (null when the scene has none).
    static Camera* main();
    /// The view now, in the renderer's window (1280×720 when there is no renderer).
    CameraView view() const;
    /// Window pixels (y down, as Input::pointerPosition) to world units and back.
    Vec2 screenToWorldPoint(Vec2 px) const { return view().screenToWorld(px); }
    Vec2 worldToScreenPoint(Vec2 w) const { return view().worldToScreen(w); }
    /// Half the visible width and height in world units.
    Vec2 halfViewSize() const;

    /// Window pixels along the top and the bottom edge that the world keeps clear of (an ad's
    /// banner); the view fits the rest, its aspect kept. The ad service sets them every frame.
    static void reserveScreenStrips(float top, float bottom);
    static float reservedTop();
    static float reservedBottom();
    /// The world's area of a w×h window: the letterbox of what the strips leave free.
    static Rect worldArea(int w, int h);

    static void describe(Describe<Camera>& d) {
        d.field("backgroundColor", &Camera::backgroundColor)
            .field("viewHeight", &Camera::viewHeight)
            .field("fillWindow", &Camera::fillWindow);
    }
};

}  // namespace pz
