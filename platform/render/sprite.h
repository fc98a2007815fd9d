#pragma once
// Sprites: a PNG under assets/ with its pixels-per-unit, pivot and optional 9-slice border
// from assets/sprites/sprites.json. The file is read with the asset (also headless, so a
// missing or broken file fails the scene load), but its pixels are decoded only when the
// renderer first needs them, and may be dropped again once its copies exist (the compressed
// bytes stay, a few kB): a sprite loaded and never drawn costs no decoded picture.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/math.h"
#include "platform/scene/assets.h"

namespace pz {

class Sprite : public Asset {
  public:
    Sprite();
    ~Sprite() override;
    Sprite(const Sprite&) = delete;
    Sprite& operator=(const Sprite&) = delete;

    int width = 0, height = 0;  // pixels
    float pixelsPerUnit = 100;
    /// 0–1 from the bottom-left corner.
    Vec2 pivot{0.5f, 0.5f};
    /// 9-slice border in pixels: left, bottom, right, top (all 0: not sliced).
    std::array<int, 4> border{0, 0, 0, 0};
    /// The file it came from (empty for sprites made in code).
    std::string file;

    bool sliced() const { return border[0] || border[1] || border[2] || border[3]; }
    /// Size in world units at scale 1.
    Vec2 worldSize() const { return {width / pixelsPerUnit, height / pixelsPerUnit}; }
    /// Unique for the run, so renderers can key their textures by it.
    uint64_t id() const { return id_; }
    /// The pixels (an SDL surface; for the renderer), decoded again if they were dropped. Null
    /// when the file's body cannot be decoded (logged once).
    void* pixels() const;
    /// Frees the decoded pixels of a sprite read from a file (pixels() decodes them again);
    /// sprites made in code keep theirs. Returns the bytes freed.
    size_t dropPixels() const;
    /// The decoded pixels are held now.
    bool decoded() const { return surface_ != nullptr; }
    /// Every pixel fully opaque (looked at once, at the first asking).
    bool opaque() const;

    /// Loads "sprites/hero/ninja_idle.png" (relative to assets/); throws naming the file.
    static std::unique_ptr<Sprite> load(const std::string& rel);
    /// Takes ownership of an SDL surface (converted to ARGB8888) as a sprite made in code.
    static std::unique_ptr<Sprite> adopt(void* sdlSurface, float pixelsPerUnit);
    /// A w×h sprite of one colour (tests, placeholders).
    static std::unique_ptr<Sprite> solid(int w, int h, Color c, float pixelsPerUnit = 100);
    /// A w×h sprite of the given 0xAARRGGBB pixels, rows from the top; throws on a wrong count.
    static std::unique_ptr<Sprite> fromPixels(int w, int h, const std::vector<uint32_t>& argb,
                                              float pixelsPerUnit = 100);
    /// Makes Assets::get<Sprite> use load(). Idempotent.
    static void registerLoader();
    /// Renderers learn here that a sprite is gone (to free its texture).
    static void setDestroyedHook(std::function<void(uint64_t id)> hook);

  private:
    mutable void* surface_ = nullptr;
    // The file's bytes, for decoding again (empty for sprites made in code).
    std::vector<unsigned char> png_;
    mutable bool broken_ = false;  // the bytes would not decode
    uint64_t id_;
    mutable int opaque_ = -1;  // not looked at yet
};

}  // namespace pz
