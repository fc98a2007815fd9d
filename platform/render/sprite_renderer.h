#pragma once
// A sprite drawn at its entity's world position, rotation and scale: hidden when disabled
// or when the entity is inactive, mirrored by flipX/flipY, tinted by color (alpha included),
// swapped by setting `sprite`.
#include "platform/render/draw_list.h"
#include "platform/render/sprite.h"
#include "platform/scene/registry.h"

namespace pz {

class SpriteRenderer : public Drawable {
  public:
    const Sprite* sprite = nullptr;
    Color color;
    bool flipX = false, flipY = false;

    /// World size of the sprite as drawn (the lossy scale applied); (0, 0) without a sprite.
    Vec2 boundsSize() const;

    void draw(Renderer& r) override;
    void hashState(StateHash& h) const override;
    bool coversView(Renderer& r) const override;

    static void describe(Describe<SpriteRenderer>& d) {
        Sprite::registerLoader();
        d.field("sprite", &SpriteRenderer::sprite)
            .field("color", &SpriteRenderer::color)
            .field("flipX", &SpriteRenderer::flipX)
            .field("flipY", &SpriteRenderer::flipY)
            .field("sortingOrder", &SpriteRenderer::sortingOrder);
    }
};

}  // namespace pz
