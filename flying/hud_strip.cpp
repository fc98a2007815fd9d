#include "flying/hud_strip.h"

#include <algorithm>

#include "platform/render/camera.h"
#include "platform/render/renderer.h"

float HudStrip::stripBottom(int, int h) const {
    // A canvas that takes the window's shape is as high as the window whatever its width (a
    // wider one is letterboxed at the sides), and starts at its top.
    return stripHeight * float(h) / pz::kReferenceHeight;
}

void HudStrip::onLateFrame() {
    auto* camera = getComponent<pz::Camera>();
    if (!camera || courseTop <= courseBottom) return;
    pz::Renderer* r = pz::Renderer::current();
    int w = r ? r->width() : int(pz::kReferenceWidth), h = r ? r->height() : int(pz::kReferenceHeight);
    pz::Rect area = pz::Camera::worldArea(w, h);
    float top = std::max(area.y, stripBottom(w, h));
    float room = area.y + area.h - top;
    if (room <= 1) return;
    camera->viewHeight = area.h * (courseTop - courseBottom) / room;
    // Moved by the change only, so a shake that holds the camera meanwhile keeps its own offset.
    float y = courseBottom + camera->viewHeight / 2;
    pz::Vec2 p = transform().position();
    if (!placed_) placedY_ = p.y;
    placed_ = true;
    if (y == placedY_) return;
    transform().setPosition({p.x, p.y + y - placedY_});
    placedY_ = y;
}
