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

TEST(CameraMath, LetterboxKeepsTheLandscapeViewInAnyWindow) {
    struct Case {
        int w, h;
        Rect want;
    } cases[] = {
        {1280, 720, {0, 0, 1280, 720}},    // the reference
        {1920, 1080, {0, 0, 1920, 1080}},  // same aspect, larger
        {2000, 720, {360, 0, 1280, 720}},  // wide: bars left and right
        {800, 600, {0, 75, 800, 450}},     // 4:3: bars top and bottom
        {1000, 1000, {0, 218, 1000, 563}},
        {720, 1280, {0, 437, 720, 405}},  // a phone held upright
        {0, 0, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        Rect r = letterbox(c.w, c.h);
        EXPECT_EQ(r, c.want) << c.w << "x" << c.h << " gave " << r.x << "," << r.y << " " << r.w << "x" << r.h;
    }
}

TEST(CameraMath, WorldToScreenShowsSixUnitsOfHeight) {
    CameraView v({10, 2}, letterbox(2000, 720));
    EXPECT_FLOAT_EQ(v.pixelsPerUnit(), 120);
    EXPECT_NEAR(v.viewWidth(), 6 * 16.f / 9.f, 1e-4);
    Vec2 c = v.worldToScreen({10, 2});
    EXPECT_FLOAT_EQ(c.x, 360 + 640);
    EXPECT_FLOAT_EQ(c.y, 360);
    Vec2 top = v.worldToScreen({10, 5});  // 3 units up is the top edge
    EXPECT_FLOAT_EQ(top.y, 0);
    Vec2 back = v.screenToWorld({123, 456});
    Vec2 again = v.worldToScreen(back);
    EXPECT_NEAR(again.x, 123, 1e-3);
    EXPECT_NEAR(again.y, 456, 1e-3);
}

TEST_F(RenderWorld, FollowCameraWithNoNoiseStandsStill) {
    Camera& cam = camera({1, 1});
    FollowCamera& f = cam.entity().addComponent<FollowCamera>();
    engine->awaken(cam.entity());
    frames(30);
    EXPECT_EQ(cam.transform().position(), (Vec2{1, 1}));

    // A shake moves it, the same way every run, and leaves no drift once it is over.
    f.setNoise(5);
    std::vector<Vec2> seen;
    for (int i = 0; i < 6; ++i) {
        frames();
        seen.push_back(cam.transform().position());
    }
    bool moved = false;
    for (Vec2 p : seen) moved = moved || !(p == Vec2{1, 1});
    EXPECT_TRUE(moved);
    for (size_t i = 0; i < seen.size(); ++i) {
        Vec2 want = Vec2{1, 1} + f.noiseAt(Time::time - (seen.size() - 1 - i) / 60.0);
        EXPECT_NEAR(seen[i].x, want.x, 1e-3);
    }
    f.setNoise(0);
    frames();
    EXPECT_NEAR(cam.transform().position().x, 1, 1e-5);
    EXPECT_NEAR(cam.transform().position().y, 1, 1e-5);
}

TEST_F(RenderWorld, FollowCameraFollowsItsTarget) {
    Camera& cam = camera();
    Entity& hero = make("Hero", {4, -1});
    FollowCamera& f = cam.entity().addComponent<FollowCamera>();
    f.target = hero.ref();
    f.offset = {0, 1};
    engine->awaken(cam.entity());
    frames();
    EXPECT_EQ(cam.transform().position(), (Vec2{4, 0}));
    f.smoothing = 0.5f;
    hero.transform.localPosition = {8, -1};
    frames();
    float x = cam.transform().position().x;
    EXPECT_GT(x, 4);
    EXPECT_LT(x, 8);
}

TEST_F(RenderWorld, SpriteIsDrawnAtItsWorldPlace) {
    camera({0, 0}, {0, 0, 0, 1});
    // 20×20 px at 10 px per unit: 2 units square; the 320×180 view has 30 px per unit.
    auto red = Sprite::solid(20, 20, {1, 0, 0, 1}, 10);
    Entity& e = make("Box", {2, 1});
    SpriteRenderer& sr = e.addComponent<SpriteRenderer>();
    sr.sprite = red.get();
    engine->awaken(e);
    renderer->renderNow();
    const uint32_t kRed = 0xFFFF0000, kBlack = 0xFF000000;
    EXPECT_EQ(renderer->pixel(160 + 60, 90 - 30), kRed);       // the centre of the box
    EXPECT_EQ(renderer->pixel(160 + 60 - 28, 90 - 30), kRed);  // inside its left edge
    EXPECT_EQ(renderer->pixel(160 + 60 - 32, 90 - 30), kBlack);
    EXPECT_EQ(renderer->pixel(160, 90), kBlack);

    struct Case {
        const char* what;
        std::function<void()> change;
        uint32_t want;
    } cases[] = {
        {"disabled", [&] { sr.setEnabled(false); }, kBlack},
        {"entity inactive", [&] { e.setActive(false); }, kBlack},
        {"transparent",
         [&] {
             sr.color = {1, 1, 1, 0};
         },
         kBlack},
        {"tinted green",
         [&] {
             sr.color = {0, 1, 0, 1};
         },
         0xFF000000},  // red × green = black
        {"half alpha",
         [&] {
             sr.color = {1, 1, 1, 0.5f};
         },
         0xFF800000},
        {"moved",
         [&] {
             e.transform.localPosition = {-2, 1};
         },
         kBlack},
    };
    for (auto& c : cases) {
        sr.setEnabled(true);
        e.setActive(true);
        sr.color = {1, 1, 1, 1};
        e.transform.localPosition = {2, 1};
        c.change();
        renderer->renderNow();
        uint32_t got = renderer->pixel(220, 60);
        EXPECT_NEAR(int(got & 0xFF0000) >> 16, int(c.want & 0xFF0000) >> 16, 2) << c.what;
        EXPECT_EQ(got & 0xFF00, c.want & 0xFF00) << c.what;
    }
}

TEST_F(RenderWorld, CachedScaledAndRotatedCopiesDrawWhatTheFirstFrameDrew) {
    // The first sighting of a size or angle is drawn directly, later ones from a cached copy:
    // the two must look the same.
    camera({0, 0}, {0, 0, 0, 1});
    auto art = Sprite::solid(16, 12, {0.9f, 0.5f, 0.1f, 1}, 10);
    struct Case {
        const char* what;
        Vec2 scale;
        float rotation;
        int maxDiffer;  // of ~1,600 samples; a turned copy may sit one pixel off along an edge
    } cases[] = {{"scaled", {1.7f, 1.3f}, 0, 8}, {"quarter turn", {1, 1}, 90, 32}, {"mirrored", {-1.2f, 1}, 0, 8}};
    for (auto& c : cases) {
        Entity& e = make(c.what, {0.5f, 0.2f});
        e.transform.localScale = c.scale;
        e.transform.localRotation = c.rotation;
        e.addComponent<SpriteRenderer>().sprite = art.get();
        engine->awaken(e);
        std::vector<uint32_t> first, later;
        for (auto* out : {&first, &later, &later}) {
            renderer->renderNow();
            out->clear();
            for (int y = 40; y < 140; y += 3)
                for (int x = 100; x < 240; x += 3) out->push_back(renderer->pixel(x, y));
        }
        int differ = 0;
        for (size_t i = 0; i < first.size(); ++i) {
            auto ch = [](uint32_t p, int s) { return int((p >> s) & 255); };
            for (int sh : {0, 8, 16})
                if (std::abs(ch(first[i], sh) - ch(later[i], sh)) > 8) {
                    ++differ;
                    break;
                }
        }
        EXPECT_LE(differ, c.maxDiffer) << c.what;
        engine->destroyImmediate(e);
    }
}

TEST_F(RenderWorld, HigherSortingOrderDrawsOnTopAndFlipMirrorsAboutThePivot) {
    camera();
    auto red = Sprite::solid(20, 20, {1, 0, 0, 1}, 10);
    auto blue = Sprite::solid(20, 20, {0, 0, 1, 1}, 10);
    Entity& a = make("A");
    Entity& b = make("B");
    auto& ra = a.addComponent<SpriteRenderer>();
    auto& rb = b.addComponent<SpriteRenderer>();
    ra.sprite = red.get();
    rb.sprite = blue.get();
    ra.sortingOrder = 5;
    engine->awaken(a);
    engine->awaken(b);
    renderer->renderNow();
    EXPECT_EQ(renderer->pixel(160, 90), 0xFFFF0000u);
    ra.sortingOrder = -1;
    renderer->renderNow();
    EXPECT_EQ(renderer->pixel(160, 90), 0xFF0000FFu);

    // A pivot at the left edge: unflipped the sprite lies right of the point, flipped left.
    auto edge = Sprite::solid(20, 20, {0, 1, 0, 1}, 10);
    const_cast<Sprite&>(*edge).pivot = {0, 0.5f};
    b.setActive(false);
    ra.sprite = edge.get();
    renderer->renderNow();
    EXPECT_EQ(renderer->pixel(175, 90), 0xFF00FF00u);
    EXPECT_EQ(renderer->pixel(145, 90), 0xFF000000u);
    ra.flipX = true;
    renderer->renderNow();
    EXPECT_EQ(renderer->pixel(175, 90), 0xFF000000u);
    EXPECT_EQ(renderer->pixel(145, 90), 0xFF00FF00u);
}

TEST_F(RenderWorld, SpritesLoadFromTheAssetsWithTheirSettings) {
    const Sprite* hero = Assets::get<Sprite>("sprites/hero/ninja_idle.png");
    EXPECT_EQ(hero->width, 80);
    EXPECT_EQ(hero->height, 80);
    EXPECT_FLOAT_EQ(hero->pixelsPerUnit, 100);
    const Sprite* button = Assets::get<Sprite>("sprites/ui/button_normal.png");
    EXPECT_TRUE(button->sliced());
    EXPECT_EQ(button->border[0], 32);
    const Sprite* bg = Assets::get<Sprite>("sprites/flying/day/sky.png");
    EXPECT_FLOAT_EQ(bg->pixelsPerUnit, 50);

    try {
        Assets::get<Sprite>("sprites/hero/nobody.png");
        FAIL() << "a missing sprite loaded";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("sprites/hero/nobody.png"), std::string::npos) << e.what();
    }
}

TEST_F(RenderWorld, SceneNamingAMissingSpriteFailsWithTheFileNamed) {
    std::string file = std::filesystem::temp_directory_path() / "pz_render_missing_sprite.json";
    std::ofstream(file) << R"({"version": 1, "entities": [{"name": "Hero", "components": [
        {"type": "SpriteRenderer", "fields": {"sprite": "sprites/hero/ghost.png"}}]}]})";
    try {
        buildSceneFile(file);
        FAIL() << "the scene loaded";
    } catch (const LoadError& e) {
        std::string m = e.what();
        EXPECT_NE(m.find("sprites/hero/ghost.png"), std::string::npos) << m;
        EXPECT_NE(m.find("Hero"), std::string::npos) << m;
    }
    std::filesystem::remove(file);
}

TEST_F(RenderWorld, ParticleBurstPlaysOnAwakeAndEnds) {
    camera();
    Entity& e = make("Sparks");
    auto& ps = e.addComponent<ParticleSystem>();
    ps.loop = false;
    ps.burstCount = 12;
    ps.rateOverTime = 0;
    ps.duration = 0.1f;
    ps.startLifetime = {0.2f, 0.4f};
    ps.startSize = 0.5f;
    ps.startColor = {1, 1, 0, 1};
    engine->awaken(e);
    EXPECT_FLOAT_EQ(ps.startLifetimeMax(), 0.4f);
    EXPECT_TRUE(ps.isPlaying());
    EXPECT_EQ(ps.particleCount(), 12u);
    frames(3);
    renderer->renderNow();
    bool yellow = false;
    for (int y = 0; y < 180 && !yellow; y += 2)
        for (int x = 0; x < 320 && !yellow; x += 2) yellow = (renderer->pixel(x, y) & 0xFFFF00) > 0x404000;
    EXPECT_TRUE(yellow) << "no particle drawn";
    frames(30);  // 0.5 s: every particle has died
    EXPECT_EQ(ps.particleCount(), 0u);
    EXPECT_FALSE(ps.isPlaying());

    ps.play();
    EXPECT_TRUE(ps.isPlaying());
    ps.stop();
    EXPECT_FALSE(ps.isPlaying());
    ps.emit(3);
    EXPECT_EQ(ps.particleCount(), 15u);
}

TEST_F(RenderWorld, ParticlesReplayWithTheSameSeed) {
    auto run = [&] {
        Random::seed(42);
        Entity& e = make("Sparks");
        auto& ps = e.addComponent<ParticleSystem>();
        ps.burstCount = 5;
        ps.gravity = 1;
        engine->awaken(e);
        frames(10);
        std::vector<float> out;
        renderer->renderNow();
        out.push_back(float(renderer->pixel(160, 90)));
        out.push_back(float(ps.particleCount()));
        engine->destroyImmediate(e);
        return out;
    };
    camera();
    EXPECT_EQ(run(), run());
}

TEST_F(RenderWorld, ScreenshotWritesAPng) {
    camera({0, 0}, {0, 0.5f, 0, 1});
    std::string file = std::filesystem::temp_directory_path() / "pz_render_shot.png";
    renderer->screenshot(file);
    EXPECT_GT(std::filesystem::file_size(file), 100u);
    std::filesystem::remove(file);
    EXPECT_THROW(renderer->screenshot("/nonexistent-dir/x.png"), std::runtime_error);
}

}  // namespace
}  // namespace pz::test

namespace pz::test {
namespace {

TEST_F(RenderWorld, FollowCameraWaitsInsideItsDeadZoneAndKeepsTheTargetOnItsEdgeBeyond) {
    Camera& cam = camera();
    Entity& hero = make("Hero", {0, 0});
    FollowCamera& f = cam.entity().addComponent<FollowCamera>();
    f.target = hero.ref();
    f.offset = {0, 1};
    f.deadZone = {0, 1};
    engine->awaken(cam.entity());
    frames();
    EXPECT_NEAR(cam.transform().position().y, 1, 1e-5) << "starts on the target and its offset";
    // A jump: up and down again, the camera still; a climb past the edge drags it along.
    struct Step {
        Vec2 hero;
        Vec2 camera;
    } steps[] = {
        {{0, 0.8f}, {0, 1}}, {{0, 0}, {0, 1}}, {{3, 1.5f}, {3, 1.5f}}, {{3, 0.2f}, {3, 1.5f}}, {{3, -2}, {3, 0}}};
    for (const Step& s : steps) {
        hero.transform.localPosition = s.hero;
        frames();
        EXPECT_NEAR(cam.transform().position().x, s.camera.x, 1e-5) << s.hero.y;
        EXPECT_NEAR(cam.transform().position().y, s.camera.y, 1e-5) << s.hero.y;
    }
}

}  // namespace
}  // namespace pz::test

namespace pz::test {
namespace {

// The draw order is kept from frame to frame: one that arrives below, one that goes, and one
// hidden and shown again each take their place at the next frame.
TEST_F(RenderWorld, TheKeptDrawOrderFollowsDrawablesThatComeGoAndHide) {
    camera();
    auto red = Sprite::solid(20, 20, {1, 0, 0, 1}, 10);
    auto blue = Sprite::solid(20, 20, {0, 0, 1, 1}, 10);
    auto green = Sprite::solid(20, 20, {0, 1, 0, 1}, 10);
    auto put = [&](const char* name, const Sprite* s, int order) -> Entity& {
        Entity& e = make(name);
        auto& r = e.addComponent<SpriteRenderer>();
        r.sprite = s;
        r.sortingOrder = order;
        engine->awaken(e);
        return e;
    };
    const size_t before = Drawable::all().size();
    Entity& top = put("Top", red.get(), 2);
    renderer->renderNow();
    EXPECT_EQ(renderer->pixel(160, 90), 0xFFFF0000u);
    Entity& under = put("Under", blue.get(), 1);
    renderer->renderNow();
    EXPECT_EQ(renderer->pixel(160, 90), 0xFFFF0000u) << "a later drawable of a lower order drew on top";
    top.setActive(false);
    renderer->renderNow();
    EXPECT_EQ(renderer->pixel(160, 90), 0xFF0000FFu);
    top.setActive(true);
    put("Over", green.get(), 3);
    renderer->renderNow();
    EXPECT_EQ(renderer->pixel(160, 90), 0xFF00FF00u);
    engine->destroyImmediate(under);
    EXPECT_EQ(Drawable::all().size(), before + 2) << "a drawable that went is still listed";
    renderer->renderNow();
    EXPECT_EQ(renderer->pixel(160, 90), 0xFF00FF00u);
}

}  // namespace
}  // namespace pz::test
