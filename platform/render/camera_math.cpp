#include "platform/render/camera_math.h"

#include <cmath>

namespace pz {

Rect letterbox(int windowW, int windowH, float aspect) {
    if (windowW <= 0 || windowH <= 0 || aspect <= 0) return {};
    float w = float(windowW), h = float(windowH);
    if (w / h > aspect) {
        w = std::round(h * aspect);  // bars left and right
    } else {
        h = std::round(w / aspect);  // bars top and bottom
    }
    return {std::floor((windowW - w) / 2), std::floor((windowH - h) / 2), w, h};
}

Vec2 CameraView::worldToScreen(Vec2 w) const {
    float ppu = pixelsPerUnit();
    return {viewport_.x + viewport_.w / 2 + (w.x - center_.x) * ppu,
            viewport_.y + viewport_.h / 2 - (w.y - center_.y) * ppu};
}

Vec2 CameraView::screenToWorld(Vec2 s) const {
    float ppu = pixelsPerUnit();
    if (ppu <= 0) return center_;
    return {center_.x + (s.x - viewport_.x - viewport_.w / 2) / ppu,
            center_.y - (s.y - viewport_.y - viewport_.h / 2) / ppu};
}

}  // namespace pz
