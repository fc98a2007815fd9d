// What drawing costs: a sprite is cut to what the view shows, see-through and repeated tiles
// cost nothing more, text textures and scaled copies stay under their bounds, and what an
// opaque sprite covers is not drawn.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include <SDL2/SDL.h>

#include "platform/engine/time.h"
#include "platform/render/internal/sprite_cache.h"
#include "platform/render/sprite.h"
#include "platform/scene/loader.h"
#include "tests/platform/render/render_fixture.h"

namespace pz::test {
namespace {

// A w×h sprite whose colour runs left to right (red) and top to bottom (green).
std::unique_ptr<Sprite> ramp(int w, int h, float ppu) {
    std::vector<uint32_t> px;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            px.push_back(0xFF000000u | uint32_t(x * 255 / (w - 1)) << 16 | uint32_t(y * 255 / (h - 1)) << 8);
    return Sprite::fromPixels(w, h, px, ppu);
}

TEST_F(RenderWorld, ASpriteBiggerThanTheScreenCostsWhatTheViewShows) {
    camera({0, 0}, {0, 0, 0, 1});
    // 400×100 px at 10 px a unit: 40×10 units, 1200×300 px on the 320×180 view (30 px a unit).
    auto wide = ramp(400, 100, 10);
    Entity& e = make("Backdrop");
    e.addComponent<SpriteRenderer>().sprite = wide.get();
    engine->awaken(e);
    renderer->renderNow();
    // Only the tiles in view are made: a whole copy at the screen's scale would be 1.4 MB.
    EXPECT_GT(renderer->spriteCopyBytes(), 0u);
    EXPECT_LE(renderer->spriteCopyBytes(), size_t(320 + 256) * (180 + 256) * 4);
    // A smooth stretch with no seam where tiles meet: along a row, red only rises, by at most
    // one step of the stretch each pixel; down a column the same for green.
    auto ch = [](uint32_t p, int sh) { return int((p >> sh) & 255); };
    for (int x = 1; x < 320; ++x) {
        int a = ch(renderer->pixel(x - 1, 90), 16), b = ch(renderer->pixel(x, 90), 16);
        ASSERT_GE(b, a) << "x " << x;
        ASSERT_LE(b - a, 2) << "x " << x;
    }
    for (int y = 1; y < 180; ++y) {
        int a = ch(renderer->pixel(160, y - 1), 8), b = ch(renderer->pixel(160, y), 8);
        ASSERT_GE(b, a) << "y " << y;
        ASSERT_LE(b - a, 2) << "y " << y;
    }
    // The middle of the sprite is at the middle of the screen.
    EXPECT_NEAR(ch(renderer->pixel(160, 90), 16), 128, 3);
    EXPECT_NEAR(ch(renderer->pixel(160, 90), 8), 128, 3);

    // Scrolled across its whole length, the copies stay bounded.
    for (float x = -20; x <= 20; x += 1.5f) {
        e.transform.localPosition = {x, 0};
        renderer->renderNow();
    }
    EXPECT_LE(renderer->spriteCopyBytes(), renderer->spriteCopyBound());
}

TEST_F(RenderWorld, SeeThroughTilesCostNothingAndRepeatedOnesAreShared) {
    camera({0, 0}, {0, 0, 0, 1});
    // The same colour in every column (a sky's gradient), transparent in its upper half.
    std::vector<uint32_t> px;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 400; ++x) px.push_back((y < 50 ? 0u : 0xFF000000u) | uint32_t(y) << 8);
    auto sky = Sprite::fromPixels(400, 100, px, 10);
    Entity& e = make("Sky");
    e.addComponent<SpriteRenderer>().sprite = sky.get();
    engine->awaken(e);
    renderer->renderNow();
    // On screen the sprite spans 1200×300 px, centred: its see-through half covers the top of
    // the view, drawn as the background; the rest is one column of tiles, shared along the row.
    EXPECT_EQ(renderer->pixel(160, 10), 0xFF000000u);
    EXPECT_EQ(renderer->pixel(10, 170) & 0xFF000000u, 0xFF000000u);
    EXPECT_EQ(renderer->pixel(10, 170), renderer->pixel(300, 170));
    EXPECT_LE(renderer->spriteCopyBytes(), size_t(128) * 128 * 4 * 2);
}

TEST_F(RenderWorld, TextTexturesStayUnderTheirBoundInBytes) {
    camera();
    Entity& e = make("Countdown");
    auto& t = e.addComponent<WorldText>();
    engine->awaken(e);
    // A big label that changes every frame (a countdown growing as it counts) must not keep a
    // texture for every text and size it was drawn at.
    for (int i = 0; i < 120; ++i) {
        t.text = std::to_string(i);
        t.fontSize = 40 + 2 * i;
        renderer->renderNow();
        engine->frame(1.f / 60.f);
    }
    EXPECT_LE(renderer->textCacheBytes(), Renderer::textCacheBound());
    EXPECT_GT(renderer->textCacheBytes(), 0u);
    // Sizes whose textures together are many times the bound: what is dropped is counted off.
    for (int i = 0; i < 60; ++i) {
        t.text = std::to_string(1000 + i);
        t.fontSize = 300 + 10 * i;
        renderer->renderNow();
        engine->frame(1.f / 60.f);
    }
    EXPECT_LE(renderer->textCacheBytes(), Renderer::textCacheBound());
}

TEST_F(RenderWorld, WhatAnOpaqueSpriteFillingTheViewCoversIsNotShown) {
    // The 320×180 view is 10.67×6 units; a blue backdrop of 12×7 units covers it, a red box
    // lies under it, the background is green.
    camera({0, 0}, {0, 1, 0, 1});
    auto blue = Sprite::solid(120, 70, {0, 0, 1, 1}, 10);
    auto red = Sprite::solid(20, 20, {1, 0, 0, 1}, 10);
    Entity& back = make("Backdrop");
    auto& sr = back.addComponent<SpriteRenderer>();
    sr.sprite = blue.get();
    Entity& box = make("Box");
    auto& boxSr = box.addComponent<SpriteRenderer>();
    boxSr.sprite = red.get();
    boxSr.sortingOrder = -1;  // under the backdrop
    engine->awaken(back);
    engine->awaken(box);
    struct Case {
        const char* what;
        Vec2 at;
        float alpha;
        uint32_t corner, centre;  // top-left pixel and the middle
    } cases[] = {
        {"covering", {0, 0}, 1, 0xFF0000FF, 0xFF0000FF},
        {"moved off the left edge by a unit", {1, 0}, 1, 0xFF00FF00, 0xFF0000FF},
        {"see-through", {0, 0}, 0.5f, 0xFF008080, 0xFF800080},
    };
    for (auto& c : cases) {
        back.transform.localPosition = c.at;
        sr.color = {1, 1, 1, c.alpha};
        renderer->renderNow();
        auto near = [](uint32_t a, uint32_t b) {
            for (int sh : {0, 8, 16})
                if (std::abs(int((a >> sh) & 255) - int((b >> sh) & 255)) > 2) return false;
            return true;
        };
        EXPECT_PRED2(near, renderer->pixel(0, 0), c.corner) << c.what;
        EXPECT_PRED2(near, renderer->pixel(160, 90), c.centre) << c.what;
    }
}

// The sprite cache's bound: scaled copies held under kMaxBytes stay from frame to frame; past it,
// the frame's end drops every copy that frame did not draw.
TEST(SpriteCacheBound, CopiesUnderTheBoundStayAndPastItWhatTheFrameDidNotDrawGoes) {
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(target, nullptr);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(target);
    ASSERT_NE(r, nullptr);
    {
        SpriteCache cache(r, false, 1280, 720);
        auto sprite = Sprite::solid(16, 16, Color{1, 0, 0, 1});
        auto copy = [&](int side) {
            cache.scaled(*sprite, 0, side, side);  // the first request only counts it
            return cache.scaled(*sprite, 0, side, side) != nullptr;
        };
        // 90% of the bound in copies of 200-odd pixels a side (each below the tiled size).
        const size_t under = cache.maxBytes() * 9 / 10;
        int side = 200;
        while (cache.derivedBytes() < under) ASSERT_TRUE(copy(side++));
        const size_t held = cache.derivedBytes();
        ASSERT_LE(held, cache.maxBytes());
        cache.endFrame();
        cache.endFrame();  // a frame that drew none of them
        EXPECT_EQ(cache.derivedBytes(), held) << "under the bound, recent copies stay";
        // Past the bound: the copies of this frame stay, the older ones go.
        size_t fresh = 0;
        while (cache.derivedBytes() <= cache.maxBytes()) {
            ASSERT_TRUE(copy(side));
            fresh += size_t(side) * size_t(side) * 4;
            ++side;
        }
        cache.endFrame();
        EXPECT_EQ(cache.derivedBytes(), fresh);
    }
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(target);
}

// A big sprite's tiles: the last row and column are cut to the sprite's size, and every tile,
// the first included, is a copy the sweep drops once unused.
TEST(SpriteCacheBound, TilesAreCutToTheSpriteAndSweptLikeOtherCopies) {
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(target);
    ASSERT_NE(r, nullptr);
    {
        SpriteCache cache(r, false, 1280, 720);
        auto sprite = Sprite::solid(16, 16, Color{0, 0, 1, 1});
        const int side = 2 * SpriteCache::kTile + 44;
        ASSERT_TRUE(SpriteCache::tiled(side, side));
        for (int ty = 0; ty < 3; ++ty)
            for (int tx = 0; tx < 3; ++tx) {
                SCOPED_TRACE(testing::Message() << "tile " << tx << "," << ty);
                const SpriteCache::Tex* t = cache.tile(*sprite, 0, side, side, tx, ty);
                ASSERT_NE(t, nullptr);
                EXPECT_EQ(t->w, tx == 2 ? 44 : SpriteCache::kTile);
                EXPECT_EQ(t->h, ty == 2 ? 44 : SpriteCache::kTile);
            }
        EXPECT_GT(cache.derivedBytes(), 0u);
        for (int f = 0; f < 200; ++f) cache.endFrame();
        EXPECT_EQ(cache.derivedBytes(), 0u) << "a tile nobody drew is still held";
    }
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(target);
}

}  // namespace
}  // namespace pz::test
