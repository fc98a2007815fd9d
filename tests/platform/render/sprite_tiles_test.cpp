// A big sprite's tiles, made one at a time or several at once on threads, hold the pixels of
// a plain bilinear stretch of the whole sprite (per channel, weights in 1/256).
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <algorithm>
#include <vector>

#include "platform/render/internal/sprite_cache.h"
#include "platform/render/sprite.h"

namespace pz::test {
namespace {

// Pixel (x, y) of src stretched to w×h and mirrored by flip, one channel at a time.
uint32_t stretched(const std::vector<uint32_t>& src, int sw, int sh, int w, int h, int flip, int x, int y) {
    // Finds the two source pixels a and b on one axis and b's weight f, with pixel centres lined
    // up. From 50 to 300, d = 3 gives u = 3.5 / 6 - 0.5 = 0.083, so a = 0, b = 1 and f = 21. The
    // clamp makes d = 0 (u = -0.417) take source pixel 0 whole, and at the far edge b stays on the
    // last pixel.
    auto tap = [](int d, int dstSize, int srcSize, bool mirror, int& a, int& b, int& f) {
        if (mirror) d = dstSize - 1 - d;
        float u = std::clamp((float(d) + 0.5f) * float(srcSize) / float(dstSize) - 0.5f, 0.f, float(srcSize - 1));
        a = int(u);
        b = std::min(a + 1, srcSize - 1);
        f = int((u - float(a)) * 256 + 0.5f);
    };
    int xa, xb, xf, ya, yb, yf;
    tap(x, w, sw, flip & 1, xa, xb, xf);
    tap(y, h, sh, flip & 2, ya, yb, yf);
    uint32_t out = 0;
    for (int s = 0; s < 32; s += 8) {
        auto ch = [&](int px, int py) { return int((src[size_t(py) * sw + px] >> s) & 0xFF); };
        int top = ch(xa, ya) * (256 - xf) + ch(xb, ya) * xf, bottom = ch(xa, yb) * (256 - xf) + ch(xb, yb) * xf;
        // The two weights multiply up to 65536, so the shift by 16 divides them out and 1 << 15
        // rounds to nearest. The largest sum, 255 * 65536 + 32768, fits an int.
        out |= uint32_t((top * (256 - yf) + bottom * yf + (1 << 15)) >> 16) << s;
    }
    return out;
}

TEST(SpriteTiles, TilesOneByOneAndInABatchMatchABilinearStretch) {
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 128, 128, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* ren = SDL_CreateSoftwareRenderer(target);
    ASSERT_NE(ren, nullptr);
    struct Case {
        const char* what;
        int sw, sh, w, h, flip;
        bool batch;
    };
    for (const Case& c :
         {Case{"up, one by one", 50, 40, 300, 260, 0, false}, Case{"up, a batch", 50, 40, 300, 260, 0, true},
          Case{"up, mirrored, a batch", 50, 40, 300, 260, 3, true},
          Case{"down, a batch", 400, 300, 260, 255, 1, true}}) {
        SCOPED_TRACE(c.what);
        std::vector<uint32_t> px(size_t(c.sw) * c.sh);
        uint32_t v = 12345;
        for (uint32_t& p : px) p = v = v * 1103515245u + 12345u;  // every channel and alpha varies
        auto sprite = Sprite::fromPixels(c.sw, c.sh, px);
        SpriteCache cache(ren, false, 128, 128);
        // Rounds up, so a remainder gets a tile of its own: a width of T + 1 makes two columns.
        const int T = SpriteCache::kTile, across = (c.w + T - 1) / T, down = (c.h + T - 1) / T;
        ASSERT_TRUE(SpriteCache::tiled(c.w, c.h));
        // The range ends are the last column and row themselves, not counts.
        if (c.batch) cache.makeTiles(*sprite, c.flip, c.w, c.h, 0, 0, across - 1, down - 1);
        const size_t made = cache.size();
        size_t wrong = 0;
        for (int ty = 0; ty < down; ++ty)
            for (int tx = 0; tx < across; ++tx) {
                const SpriteCache::Tex* t = cache.tile(*sprite, c.flip, c.w, c.h, tx, ty);
                ASSERT_NE(t, nullptr);
                // With blending off the tile's pixels are copied as they are, alpha too; blended,
                // the previous tile would show through and spoil the comparison.
                SDL_SetTextureBlendMode(t->texture, SDL_BLENDMODE_NONE);
                SDL_Rect at{0, 0, t->w, t->h};
                SDL_RenderCopy(ren, t->texture, nullptr, &at);
                // SDL may queue draws, and the surface's memory is read directly below, so the
                // copy must have run by then.
                SDL_RenderFlush(ren);
                for (int y = 0; y < t->h; ++y)
                    for (int x = 0; x < t->w; ++x) {
                        uint32_t got =
                            static_cast<const uint32_t*>(target->pixels)[size_t(y) * (target->pitch / 4) + x];
                        // Tile coordinates are shifted into the whole stretched picture, so a tile
                        // sampled from the wrong offset counts as wrong pixels.
                        wrong += got != stretched(px, c.sw, c.sh, c.w, c.h, c.flip, tx * T + x, ty * T + y);
                    }
            }
        EXPECT_EQ(wrong, 0u);
        if (c.batch) EXPECT_EQ(cache.size(), made) << "the batch left tiles for tile() to make";
    }
    SDL_DestroyRenderer(ren);
    SDL_FreeSurface(target);
}

}  // namespace
}  // namespace pz::test
