// A sprite's decoded pixels: read from the file at the first use, dropped by the sprite cache
// once its copies exist, and decoded again to the same pixels when a new copy is needed.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/engine/log.h"
#include "platform/render/internal/sprite_cache.h"
#include "platform/render/sprite.h"
#include "platform/scene/assets.h"

namespace pz::test {
namespace {

// The pixels of a decoded sprite, rows from the top.
std::vector<uint32_t> pixelsOf(const Sprite& s) {
    auto* surf = static_cast<SDL_Surface*>(s.pixels());
    std::vector<uint32_t> out;
    if (!surf) return out;
    for (int y = 0; y < surf->h; ++y) {
        auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surf->pixels) + y * surf->pitch);
        out.insert(out.end(), row, row + surf->w);
    }
    return out;
}

// Assets from another folder for one test.
struct AssetsAt {
    std::string old = Assets::root();
    explicit AssetsAt(const std::string& dir) { Assets::setRoot(dir); }
    ~AssetsAt() { Assets::setRoot(old); }
};

struct Target {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* ren = SDL_CreateSoftwareRenderer(surface);
    ~Target() {
        SDL_DestroyRenderer(ren);
        SDL_FreeSurface(surface);
    }
};

TEST(SpriteSource, AFileIsDecodedAtFirstUseAndAgainToTheSamePixelsAfterADrop) {
    AssetsAt at(PZ_ASSETS_DIR);
    auto hero = Sprite::load("sprites/hero/ninja_idle.png");
    EXPECT_FALSE(hero->decoded()) << "decoded at load";
    EXPECT_EQ(hero->width, 80);
    EXPECT_EQ(hero->height, 80);
    const std::vector<uint32_t> first = pixelsOf(*hero);
    ASSERT_EQ(first.size(), size_t(80 * 80));
    EXPECT_TRUE(hero->decoded());
    EXPECT_EQ(hero->dropPixels(), size_t(80 * 80 * 4));
    EXPECT_FALSE(hero->decoded());
    EXPECT_EQ(pixelsOf(*hero), first);

    // A sprite made in code has nothing to decode again from: it keeps its pixels.
    auto solid = Sprite::solid(4, 4, {1, 0, 0, 1});
    EXPECT_EQ(solid->dropPixels(), 0u);
    EXPECT_TRUE(solid->decoded());
}

TEST(SpriteSource, BrokenFilesFailTheLoadOrAreLoggedAndNotDrawn) {
    const auto dir = std::filesystem::temp_directory_path() / ("pz_sprite_source_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir / "sprites");
    AssetsAt at(PZ_ASSETS_DIR);
    std::ifstream in(std::string(PZ_ASSETS_DIR) + "/sprites/hero/ninja_idle.png", std::ios::binary);
    const std::string png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(png.size(), 100u);
    Assets::setRoot(dir.string());
    auto write = [&](const std::string& name, const std::string& bytes) {
        std::ofstream(dir / "sprites" / name, std::ios::binary) << bytes;
        return "sprites/" + name;
    };
    // Refused at load, naming the file: not an image, cut short, empty.
    for (const auto& [name, bytes] :
         std::vector<std::pair<std::string, std::string>>{{"text.png", "not a picture at all, only words"},
                                                          {"cut.png", png.substr(0, png.size() / 2)},
                                                          {"empty.png", ""}}) {
        const std::string rel = write(name, bytes);
        try {
            Sprite::load(rel);
            ADD_FAILURE() << name << " loaded";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(rel), std::string::npos) << e.what();
        }
    }
    // A whole header and closing chunk around a spoilt body: its size is known, and its first
    // use logs the file once and gives no pixels (nothing is drawn, nothing crashes).
    std::string spoilt = png;
    for (size_t i = 40; i + 12 < spoilt.size(); ++i) spoilt[i] = char(0x5A);
    auto s = Sprite::load(write("spoilt.png", spoilt));
    EXPECT_EQ(s->width, 80);
    Log::clear();
    EXPECT_EQ(s->pixels(), nullptr);
    EXPECT_EQ(s->pixels(), nullptr);
    size_t logged = 0;
    for (const std::string& l : Log::lines()) logged += l.find("spoilt.png") != std::string::npos;
    EXPECT_EQ(logged, 1u);
    Target t;
    SpriteCache cache(t.ren, false, 64, 64);
    EXPECT_EQ(cache.base(*s, 0), nullptr);
    EXPECT_FALSE(s->opaque());
    std::filesystem::remove_all(dir);
}

TEST(SpriteSource, TheCacheDropsASourceItHasNotReadForAWhileAndForgetsAGoneSprite) {
    AssetsAt at(PZ_ASSETS_DIR);
    Target t;
    SpriteCache cache(t.ren, false, 64, 64);
    auto hero = Sprite::load("sprites/hero/ninja_idle.png");
    ASSERT_NE(cache.base(*hero, 0), nullptr);
    EXPECT_TRUE(hero->decoded());
    EXPECT_EQ(cache.sourcesHeld(), 1u);
    for (long f = 0; f + 1 < SpriteCache::kSourceFrames; ++f) cache.endFrame();
    EXPECT_TRUE(hero->decoded()) << "dropped before it was unread for kSourceFrames frames";
    for (long f = 0; f < 60; ++f) cache.endFrame();
    EXPECT_FALSE(hero->decoded());
    EXPECT_EQ(cache.sourcesHeld(), 0u);
    EXPECT_NE(cache.base(*hero, 0), nullptr) << "the texture outlives its source";

    // A new copy reads the file again.
    const SpriteCache::Tex* flipped = cache.base(*hero, 1);
    ASSERT_NE(flipped, nullptr);
    EXPECT_TRUE(hero->decoded());
    EXPECT_EQ(cache.sourcesHeld(), 1u);
    cache.forget(hero->id());
    EXPECT_EQ(cache.sourcesHeld(), 0u) << "a forgotten sprite's source is still listed";
}

TEST(SpriteSource, TheBoundOnCopiesFollowsTheTargetsArea) {
    Target t;
    SpriteCache cache(t.ren, false, 1280, 720);
    const size_t small = cache.maxBytes();
    EXPECT_GE(small, size_t(3) * 1280 * 720 * 4) << "under three windows of tiles a level would remake them";
    cache.setTargetSize(1920, 1080);
    EXPECT_EQ(cache.maxBytes(), size_t(double(small) * 2.25));
}

}  // namespace
}  // namespace pz::test
