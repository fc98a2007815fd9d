#include "platform/tilemap/map_layers.h"

#include <cmath>

#include "platform/render/renderer.h"

namespace pz {

void TileLayer::draw(Renderer& r) {
    CameraView v = r.view();
    Vec2 half{v.viewWidth() / 2, v.viewHeight() / 2};
    Vec2 base = transform().position();
    Color tint{1, 1, 1, opacity};
    for (auto& c : chunks) {
        Vec2 at = base + c.center;
        Vec2 ch = c.sprite->worldSize() * 0.5f;
        // Chunks out of view cost nothing.
        if (std::fabs(at.x - v.center().x) > half.x + ch.x || std::fabs(at.y - v.center().y) > half.y + ch.y) continue;
        r.drawSprite(*c.sprite, at, 0, {1, 1}, tint);
    }
}

void TileLayer::hashState(StateHash& h) const {
    h.add(transform().position());
    h.add(opacity);
    h.add(chunks.size());
}

void ParallaxImage::draw(Renderer& r) {
    if (!image) return;
    CameraView v = r.view();
    Vec2 size = image->worldSize();
    if (size.x <= 0 || size.y <= 0) return;
    Vec2 tl = placedAt(v.center());
    Vec2 half{v.viewWidth() / 2, v.viewHeight() / 2};
    float left = v.center().x - half.x, right = v.center().x + half.x;
    float bottom = v.center().y - half.y, top = v.center().y + half.y;
    // With repeats, copies of the image cover the view; the sprite's pivot is its centre.
    float x0 = tl.x, y0 = tl.y;
    if (repeatX) x0 = tl.x + std::floor((left - tl.x) / size.x) * size.x;
    if (repeatY) y0 = tl.y + std::ceil((top - tl.y) / size.y) * size.y;
    Color tint{1, 1, 1, opacity};
    for (float y = y0;; y -= size.y) {
        for (float x = x0;; x += size.x) {
            if (x < right && x + size.x > left && y > bottom && y - size.y < top)
                r.drawSprite(*image, {x + size.x / 2, y - size.y / 2}, 0, {1, 1}, tint);
            if (!repeatX || x + size.x >= right) break;
        }
        if (!repeatY || y - size.y <= bottom) break;
    }
}

void ParallaxImage::hashState(StateHash& h) const {
    h.add(topLeft);
    h.add(parallax);
    h.add(opacity);
}

}  // namespace pz
