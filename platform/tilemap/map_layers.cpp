#include "platform/tilemap/map_layers.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/render/renderer.h"

namespace pz {

Sprite* TileLayer::picture(Chunk& c, float ppu) {
    c.lastUsed = frame_;
    if (c.sprite && c.bakedPpu == ppu) return c.sprite.get();
    drop(c);
    if (!bake) return nullptr;
    c.sprite = bake(c, ppu);
    if (!c.sprite) return nullptr;
    c.bakedPpu = ppu;
    bakedBytes_ += size_t(c.sprite->width) * size_t(c.sprite->height) * 4;
    return c.sprite.get();
}

void TileLayer::drop(Chunk& c) {
    if (!c.sprite) return;
    bakedBytes_ -= size_t(c.sprite->width) * size_t(c.sprite->height) * 4;
    c.sprite.reset();
    c.bakedPpu = 0;
}

void TileLayer::draw(Renderer& r) {
    ++frame_;
    CameraView v = r.view();
    float ppu = v.pixelsPerUnit();
    Vec2 half{v.viewWidth() / 2, v.viewHeight() / 2};
    Vec2 base = transform().position();
    Color tint{1, 1, 1, opacity};
    for (auto& c : chunks) {
        Vec2 at = base + c.center;
        Vec2 ch = c.size * 0.5f;
        float dx = std::fabs(at.x - v.center().x) - half.x - ch.x, dy = std::fabs(at.y - v.center().y) - half.y - ch.y;
        if (dx > 0 || dy > 0) {
            // Out of view; one chunk's width around the view is baked ahead of the scroll.
            if (dx <= c.size.x && dy <= c.size.y) picture(c, ppu);
            continue;
        }
        if (Sprite* s = picture(c, ppu)) r.drawSprite(*s, at, 0, {1, 1}, tint);
    }
    if (bakedBytes_ <= kMaxBakedBytes) return;
    // Over the bound: the chunks longest out of view go first.
    std::vector<Chunk*> old;
    for (auto& c : chunks)
        if (c.sprite && c.lastUsed < frame_) old.push_back(&c);
    std::sort(old.begin(), old.end(), [](const Chunk* a, const Chunk* b) { return a->lastUsed < b->lastUsed; });
    for (size_t i = 0; i < old.size() && bakedBytes_ > kMaxBakedBytes; ++i) drop(*old[i]);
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
