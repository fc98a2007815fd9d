#pragma once
// What a Tiled map draws: a tile layer as chunk pictures (one sprite per chunk of tiles, not
// one per tile per frame), baked at the view's scale for the chunks in and around the view and
// dropped behind it, so memory follows the window, not the map; and an image layer as a
// parallax background that moves with the camera by its layer's parallax factors.
#include <functional>
#include <memory>
#include <vector>

#include "platform/render/draw_list.h"
#include "platform/render/sprite.h"
#include "platform/scene/registry.h"

namespace pz {

class TileLayer : public Drawable {
  public:
    struct Chunk {
        int x = 0, y = 0, w = 0, h = 0;  // the chunk's tiles: first column and row, and size
        Vec2 center;                     // world, relative to the entity
        Vec2 size;                       // world
        // Baked at the view's scale while in or near the view; dropped behind it.
        std::shared_ptr<Sprite> sprite;
        float bakedPpu = 0;
        long lastUsed = 0;
    };
    float opacity = 1;
    /// The chunks that hold some tile (empty ones are left out).
    std::vector<Chunk> chunks;
    /// Makes a chunk's picture at a scale (screen pixels a world unit); set by the map builder.
    std::function<std::shared_ptr<Sprite>(const Chunk&, float ppu)> bake;
    /// Baked pixels this layer holds at most; what one frame draws always stays.
    static constexpr size_t kMaxBakedBytes = 6u << 20;

    /// The chunk's picture at the scale `ppu`, baked now if it is not held at that scale.
    Sprite* picture(Chunk& c, float ppu);
    size_t bakedBytes() const { return bakedBytes_; }

    void draw(Renderer& r) override;
    void hashState(StateHash& h) const override;
    static void describe(Describe<TileLayer>& d) {
        d.field("sortingOrder", &TileLayer::sortingOrder).field("opacity", &TileLayer::opacity);
    }

  private:
    void drop(Chunk& c);
    size_t bakedBytes_ = 0;
    long frame_ = 0;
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
