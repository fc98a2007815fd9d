#include "platform/render/camera.h"

#include <algorithm>
#include <cmath>

#include "platform/render/renderer.h"

namespace pz {
namespace {
std::vector<Camera*>& cameras() {
    static std::vector<Camera*> c;
    return c;
}
struct Strips {
    float top = 0, bottom = 0;
};
Strips& strips() {
    static Strips s;
    return s;
}
}  // namespace

void Camera::reserveScreenStrips(float top, float bottom) {
    Strips& s = strips();
    s.top = std::max(0.f, top);
    s.bottom = std::max(0.f, bottom);
}
float Camera::reservedTop() { return strips().top; }
float Camera::reservedBottom() { return strips().bottom; }

Rect Camera::worldArea(int w, int h) {
    const Strips& s = strips();
    int top = int(std::round(s.top)), bottom = int(std::round(s.bottom));
    if (top + bottom <= 0 || top + bottom >= h) return letterbox(w, h);
    Rect r = letterbox(w, h - top - bottom);
    r.y += float(top);
    return r;
}

Camera::Camera() { cameras().push_back(this); }
Camera::~Camera() { std::erase(cameras(), this); }

Camera* Camera::main() {
    for (Camera* c : cameras())
        if (c->isActiveAndEnabled() && !c->entity().destroyed()) return c;
    return nullptr;
}

CameraView Camera::view() const {
    Renderer* r = Renderer::current();
    int w = r ? r->width() : int(kReferenceWidth), h = r ? r->height() : int(kReferenceHeight);
    Rect area = fillWindow ? Rect{0, 0, float(w), float(h)} : worldArea(w, h);
    return CameraView(transform().position(), area, viewHeight);
}

Vec2 Camera::halfViewSize() const {
    CameraView v = view();
    return {v.viewWidth() / 2, v.viewHeight() / 2};
}

}  // namespace pz
