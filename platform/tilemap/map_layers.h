#pragma once
// What a Tiled map draws: a tile layer as pre-built chunk textures (one sprite per chunk of
// tiles, not one per tile per frame), and an image layer as a parallax background that moves
// with the camera by its layer's parallax factors.
#include <memory>
#include <vector>

#include "platform/render/draw_list.h"
#include "platform/render/sprite.h"
#include "platform/scene/registry.h"

namespace pz {

class TileLayer : public Drawable {
  public:
    struct Chunk {
        std::shared_ptr<Sprite> sprite;
        Vec2 center;  // world, relative to the entity
    };
    float opacity = 1;
    std::vector<Chunk> chunks;

    void draw(Renderer& r) override;
    void hashState(StateHash& h) const override;
    static void describe(Describe<TileLayer>& d) {
        d.field("sortingOrder", &TileLayer::sortingOrder).field("opacity", &TileLayer::opacity);
    }
};

class ParallaxImage : public Drawable {
  public:
    std::shared_ptr<Sprite> image;
    /// 1: moves with the world; 0: stays on the screen (Tiled's parallax factors).
    Vec2 parallax{1, 1};
    /// Where the camera stands when the image is where the map shows it.
    Vec2 parallaxOrigin;
    /// World position of the image's top-left corner as placed in the map.
    Vec2 topLeft;
    bool repeatX = false, repeatY = false;
    float opacity = 1;

    /// Top-left corner of the image for a camera at `camera`.
    Vec2 placedAt(Vec2 camera) const {
        Vec2 d = camera - parallaxOrigin;
        return {topLeft.x + d.x * (1 - parallax.x), topLeft.y + d.y * (1 - parallax.y)};
    }
    void draw(Renderer& r) override;
    void hashState(StateHash& h) const override;
    static void describe(Describe<ParallaxImage>& d) {
        d.field("sortingOrder", &ParallaxImage::sortingOrder)
            .field("parallax", &ParallaxImage::parallax)
            .field("parallaxOrigin", &ParallaxImage::parallaxOrigin)
            .field("topLeft", &ParallaxImage::topLeft)
            .field("repeatX", &ParallaxImage::repeatX)
            .field("repeatY", &ParallaxImage::repeatY)
            .field("opacity", &ParallaxImage::opacity);
    }
};

}  // namespace pz
