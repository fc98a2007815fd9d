#include "flying/hud_strip.h"

#include <algorithm>

#include "platform/render/camera.h"
#include "platform/render/renderer.h"

float HudStrip::stripBottom(int w, int h) const {
    // Where the HUD's canvas lies: the 16:9 letterbox, or the whole of a narrower window
    // for a canvas that takes the window's shape.
    pz::Rect canvas = pz::letterbox(w, h);
    if (fitWindowShape && h > 0 && float(w) / float(h) < pz::kReferenceWidth / pz::kReferenceHeight)
        canvas = {0, 0, float(w), float(h)};
    return canvas.y + stripHeight * canvas.h / pz::kReferenceHeight;
}

void HudStrip::onStart() { fit(); }

void HudStrip::onLateFrame() { fit(); }

void HudStrip::fit() {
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
