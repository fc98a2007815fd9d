#include "platform/render/sprite_renderer.h"

#include <cmath>

#include "platform/render/renderer.h"

namespace pz {

Vec2 SpriteRenderer::boundsSize() const {
    if (!sprite) return {};
    Vec2 s = transform().lossyScale();
    Vec2 w = sprite->worldSize();
    return {w.x * std::fabs(s.x), w.y * std::fabs(s.y)};
}

void SpriteRenderer::draw(Renderer& r) {
    if (!sprite || color.a <= 0) return;
    r.drawSprite(*sprite, transform().position(), transform().rotation(), transform().lossyScale(), color, flipX,
                 flipY);
}

bool SpriteRenderer::coversView(Renderer& r) const {
    return sprite && color.a >= 1 && transform().rotation() == 0 && sprite->opaque() &&
           r.spriteCoversView(*sprite, transform().position(), transform().lossyScale(), flipX, flipY);
}

void SpriteRenderer::hashState(StateHash& h) const {
    h.add(sprite ? sprite->id() : 0);
    h.add(color);
    h.add(flipX);
    h.add(flipY);
    h.add(transform().position());
    h.add(transform().rotation());
    h.add(transform().lossyScale());
}

}  // namespace pz
