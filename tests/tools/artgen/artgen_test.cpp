#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "artgen.h"

namespace fs = std::filesystem;

namespace {

std::string readBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class ArtgenTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        root_ = fs::temp_directory_path() / ("artgen_test_" + std::to_string(::getpid()));
        fs::remove_all(root_);
        count_ = pz::artgen::generateAll((root_ / "a").string());
        manifest_ = nlohmann::json::parse(readBytes(root_ / "a" / "sprites.json"));
    }
    static void TearDownTestSuite() { fs::remove_all(root_); }

    static const nlohmann::json& sprite(const std::string& rel) { return manifest_.at("sprites").at(rel); }

    static inline fs::path root_;
    static inline std::size_t count_ = 0;
    static inline nlohmann::json manifest_;
};

TEST_F(ArtgenTest, EveryListedSpriteLoadsAndShowsSomething) {
    ASSERT_EQ(manifest_.at("version"), 1);
    const auto& sprites = manifest_.at("sprites");
    ASSERT_EQ(sprites.size(), count_);
    for (const auto& [rel, info] : sprites.items()) {
        SCOPED_TRACE(rel);
        EXPECT_GT(info.at("pixelsPerUnit").get<float>(), 0);
        EXPECT_EQ(info.at("pivot").size(), 2u);
        std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> raw(IMG_Load((root_ / "a" / rel).string().c_str()),
                                                                     SDL_FreeSurface);
        ASSERT_TRUE(raw) << IMG_GetError();
        std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> s(
            SDL_ConvertSurfaceFormat(raw.get(), SDL_PIXELFORMAT_RGBA32, 0), SDL_FreeSurface);
        ASSERT_TRUE(s);
        bool visible = false;
        for (int y = 0; y < s->h && !visible; ++y) {
            auto* row = static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch;
            for (int x = 0; x < s->w && !visible; ++x) visible = row[x * 4 + 3] != 0;
        }
        EXPECT_TRUE(visible);
    }
}

TEST_F(ArtgenTest, SizesMatchTheWorldScale) {
    // The camera shows 6 units in height; these sizes are what scenes are laid out for.
    struct Case {
        const char* rel;
        float widthUnits, heightUnits;
    };
    const Case cases[] = {
        {"hero/ninja_fly_0.png", 0.8f, 0.8f},   {"hero/can_run_3.png", 0.8f, 0.8f},
        {"flying/day/column_top.png", 1, 8},    {"flying/gold.png", 0.4f, 0.4f},
        {"flying/diamond.png", 0.45f, 0.45f},   {"flying/door.png", 1, 1.6f},
        {"flying/night/hills_near.png", 20, 6}, {"flying/dusk/sky.png", 20, 6},
        {"world/tiles/tileset.png", 4, 4},      {"world/shield_pickup.png", 0.5f, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rel);
        std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> s(IMG_Load((root_ / "a" / c.rel).string().c_str()),
                                                                   SDL_FreeSurface);
        ASSERT_TRUE(s) << IMG_GetError();
        float ppu = sprite(c.rel).at("pixelsPerUnit").get<float>();
        EXPECT_FLOAT_EQ(s->w / ppu, c.widthUnits);
        EXPECT_FLOAT_EQ(s->h / ppu, c.heightUnits);
    }
    EXPECT_EQ(sprite("world/tiles/tileset.png").at("pixelsPerUnit"), 64);
    EXPECT_EQ(sprite("ui/button_normal.png").at("border").size(), 4u);
}

struct Rgb {
    int r, g, b;
};

TEST_F(ArtgenTest, ObstacleColumnsStandOutFromEveryLayerOfTheirTheme) {
    auto load = [](const fs::path& p) {
        std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> raw(IMG_Load(p.string().c_str()), SDL_FreeSurface);
        EXPECT_TRUE(raw) << IMG_GetError();
        return std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>(
            raw ? SDL_ConvertSurfaceFormat(raw.get(), SDL_PIXELFORMAT_RGBA32, 0) : nullptr, SDL_FreeSurface);
    };
    auto each = [](SDL_Surface* s, auto&& fn) {
        for (int y = 0; y < s->h; ++y) {
            auto* row = static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch;
            for (int x = 0; x < s->w; ++x)
                if (row[x * 4 + 3] > 200) fn(Rgb{row[x * 4], row[x * 4 + 1], row[x * 4 + 2]});
        }
    };
    for (const char* theme : {"day", "dusk", "night"}) {
        fs::path dir = root_ / "a" / "flying" / theme;
        // The column's own colour: the mean of its shaft's middle.
        auto col = load(dir / "column_top.png");
        ASSERT_TRUE(col);
        long r = 0, g = 0, b = 0, n = 0;
        auto* mid = static_cast<const std::uint8_t*>(col->pixels) + (col->h / 2) * col->pitch;
        for (int x = 30; x < 70; ++x, ++n) {
            r += mid[x * 4];
            g += mid[x * 4 + 1];
            b += mid[x * 4 + 2];
        }
        Rgb c{int(r / n), int(g / n), int(b / n)};
        for (const char* layer :
             {"sky.png", "clouds.png", "hills_far.png", "hills_near.png", "floor.png", "ceiling.png"}) {
            SCOPED_TRACE(std::string(theme) + "/" + layer);
            auto bg = load(dir / layer);
            ASSERT_TRUE(bg);
            long close = 0, all = 0;
            each(bg.get(), [&](Rgb p) {
                ++all;
                close += std::abs(p.r - c.r) + std::abs(p.g - c.g) + std::abs(p.b - c.b) < 90;
            });
            ASSERT_GT(all, 0);
            EXPECT_LT(double(close) / double(all), 0.05) << close << " of " << all << " pixels look like the column ("
                                                         << c.r << ", " << c.g << ", " << c.b << ")";
        }
    }
}

TEST_F(ArtgenTest, TwoRunsWriteIdenticalBytes) {
    pz::artgen::generateAll((root_ / "b").string());
    std::size_t files = 0;
    for (const auto& e : fs::recursive_directory_iterator(root_ / "a")) {
        if (!e.is_regular_file()) continue;
        fs::path rel = fs::relative(e.path(), root_ / "a");
        SCOPED_TRACE(rel.string());
        ASSERT_TRUE(fs::exists(root_ / "b" / rel));
        EXPECT_EQ(readBytes(e.path()), readBytes(root_ / "b" / rel));
        ++files;
    }
    EXPECT_EQ(files, count_ + 1);  // the PNGs plus sprites.json
}

TEST_F(ArtgenTest, UnwritableFolderFailsWithItsPath) {
    fs::path blocker = root_ / "not_a_dir";
    std::ofstream(blocker) << "x";
    try {
        pz::artgen::generateAll(blocker.string());
        FAIL() << "expected an error";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("not_a_dir"), std::string::npos) << e.what();
    }
}

}  // namespace
