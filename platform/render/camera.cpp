#include "platform/render/camera.h"

#include <algorithm>

#include "platform/render/renderer.h"

namespace pz {
namespace {
std::vector<Camera*>& cameras() {
    static std::vector<Camera*> c;
    return c;
}
}  // namespace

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
    return CameraView(transform().position(), letterbox(w, h), viewHeight);
}

Vec2 Camera::halfViewSize() const {
    CameraView v = view();
    return {v.viewWidth() / 2, v.viewHeight() / 2};
}

}  // namespace pz
