#pragma once
// World ↔ window maths of the orthographic camera: the view shows a fixed world height
// (6 units) at a fixed landscape aspect (16:9, the 1280×720 reference canvas), letterboxed
// into any window with black bars. World y points up, window pixels y down.
#include "platform/engine/math.h"

namespace pz {

/// A rectangle in window pixels (y down).
struct Rect {
    float x = 0, y = 0, w = 0, h = 0;
    bool contains(Vec2 p) const { return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h; }
    bool operator==(const Rect&) const = default;
};

constexpr float kReferenceWidth = 1280, kReferenceHeight = 720;
constexpr float kViewHeight = 6;

/// The largest rectangle of the reference aspect centred in the window (whole pixels).
Rect letterbox(int windowW, int windowH, float aspect = kReferenceWidth / kReferenceHeight);

class CameraView {
  public:
    CameraView() = default;
    CameraView(Vec2 center, Rect viewport, float viewHeight = kViewHeight)
        : center_(center), viewport_(viewport), viewHeight_(viewHeight) {}

    Vec2 center() const { return center_; }
    const Rect& viewport() const { return viewport_; }
    float viewHeight() const { return viewHeight_; }
    float viewWidth() const { return viewport_.h > 0 ? viewHeight_ * viewport_.w / viewport_.h : 0; }
    /// Window pixels per world unit.
    float pixelsPerUnit() const { return viewHeight_ > 0 ? viewport_.h / viewHeight_ : 0; }

    Vec2 worldToScreen(Vec2 w) const;
    Vec2 screenToWorld(Vec2 s) const;

  private:
    Vec2 center_;
    Rect viewport_{0, 0, kReferenceWidth, kReferenceHeight};
    float viewHeight_ = kViewHeight;
};

}  // namespace pz
