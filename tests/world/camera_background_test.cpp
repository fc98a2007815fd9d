// Camera shake and the two scrolling backgrounds.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/render/camera.h"
#include "platform/render/follow_camera.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"
#include "tests/world/world_fixture.h"
#include "world/camera_shake.h"
#include "world/parallax.h"

using namespace worldtest;

namespace {

class ShakeTest : public WorldTest {
  protected:
    pz::FollowCamera* cam = nullptr;
    KameraCinamShake& shake() {
        pz::Entity& e = entity("Camera");
        cam = &e.addComponent<pz::FollowCamera>();
        auto& k = e.addComponent<KameraCinamShake>();
        engine().awaken(e);
        h.frames(1);
        return k;
    }
};

TEST_F(ShakeTest, FadesLinearlyToZeroOverItsTime) {
    KameraCinamShake& k = shake();
    EXPECT_EQ(KameraCinamShake::Instance().get(), &k);
    KameraCinamShake::Shake(5, 0.1f);
    EXPECT_FLOAT_EQ(cam->noiseAmplitude, 5);
    h.frames(3);  // 0.05 s
    EXPECT_NEAR(cam->noiseAmplitude, 2.5f, 0.01f);
    h.frames(3);
    EXPECT_NEAR(cam->noiseAmplitude, 0, 1e-4);
    h.frames(1);
    EXPECT_EQ(cam->noiseAmplitude, 0) << "the frame the timer runs out sets exactly 0";
}

TEST_F(ShakeTest, ASecondShakeRestartsTheFadeFromItsIntensity) {
    KameraCinamShake& k = shake();
    k.ShakeCamera(5, 0.1f);
    h.frames(3);
    k.ShakeCamera(8, 0.2f);
    EXPECT_FLOAT_EQ(cam->noiseAmplitude, 8);
    h.frames(6);  // half of the new shake
    EXPECT_NEAR(cam->noiseAmplitude, 4, 0.01f);
    h.frames(7);
    EXPECT_EQ(cam->noiseAmplitude, 0);
}

TEST_F(ShakeTest, WithoutAShakeInTheSceneCallersAreUnharmed) {
    {
        KameraCinamShake& k = shake();
        engine().destroy(k.entity());
    }
    h.frames(1);
    EXPECT_FALSE(KameraCinamShake::Instance().alive());
    KameraCinamShake::Shake(5, 0.1f);  // nothing to shake, nothing breaks
    h.frames(1);
}

class BackgroundTest : public WorldTest {
  protected:
    const pz::Sprite* art = pz::Assets::get<pz::Sprite>("sprites/flying/day/hills_near.png");
    std::vector<float> tileXs(pz::Entity& layer) {
        std::vector<float> xs;
        for (auto& c : layer.children())
            if (c.alive() && !c->destroyed()) xs.push_back(c->transform.position().x);
        std::sort(xs.begin(), xs.end());
        return xs;
    }
};

TEST_F(BackgroundTest, LayerIsTiledAcrossTwiceTheViewAndRecycledAsTheCameraDrifts) {
    // The view ends on the right at x = 8: camera at 0, half-width 8, so 9 units high.
    pz::Entity& layer = entity("Hills", {0, 1});
    layer.addComponent<pz::SpriteRenderer>().sprite = art;
    layer.transform.localScale = {10 / art->worldSize().x, 1};  // 10 units wide
    pz::Entity& camE = entity("Camera");
    camE.addComponent<pz::Camera>().viewHeight = 9;
    auto& bg = camE.addComponent<BGHareket>();
    bg.levels = {&layer};
    bg.scrollSpeed = 20;  // 0.1 units a frame at 60 fps
    engine().awaken(layer);
    engine().awaken(camE);
    h.frames(1);

    EXPECT_FLOAT_EQ(bg.screenBounds.x, 8);
    ASSERT_EQ(layer.children().size(), 3u);
    EXPECT_EQ(layer.findPath("Hills0")->transform.position(), (Vec2{0, 1}));
    EXPECT_EQ(layer.findPath("Hills1")->transform.position(), (Vec2{10, 1}));
    // The view's left edge (-8) lay past the first tile's, so the last tile moved in front.
    EXPECT_EQ(layer.findPath("Hills2")->transform.position(), (Vec2{-10, 1}));
    EXPECT_FALSE(layer.getComponent<pz::SpriteRenderer>()->enabled()) << "only the tiles draw";
    EXPECT_EQ(countNamed("Hills"), 1) << "the spare copy is gone";

    // Drifting right, the leftmost tile jumps past the rightmost as the view's edge passes it.
    float passed = 0;
    for (int f = 0; f < 600 && tileXs(layer).back() < 30; ++f) {
        h.frames(1);
        if (tileXs(layer).back() == 20 && passed == 0) passed = camE.transform.position().x;
    }
    EXPECT_NEAR(passed, 7, 0.2f) << "the first jump comes when the right edge passes 10 + 5";
    EXPECT_EQ(tileXs(layer), (std::vector<float>{10, 20, 30}));
    EXPECT_NEAR(camE.transform.position().x, 17, 0.2f);
}

TEST_F(BackgroundTest, StripSlidesLeftAndWrapsByItsOffset) {
    pz::Entity& e = entity("Strip", {2, 1});
    auto& s = e.addComponent<BGAlex>();
    s.moveSpeed = 1;
    s.offset = 4;
    engine().awaken(e);
    h.frames(2);
    EXPECT_NEAR(e.transform.position().x, 2 + 4, 0.05f) << "just after the start, anchor + 4";
    EXPECT_FLOAT_EQ(e.transform.position().y, 1);
    h.seconds(2);
    EXPECT_NEAR(e.transform.position().x, 2 + 2, 0.05f);
    h.seconds(1.95f);
    EXPECT_NEAR(e.transform.position().x, 2, 0.05f) << "at the anchor after 4 s";
    h.seconds(0.1f);
    EXPECT_NEAR(e.transform.position().x, 2 + 4, 0.1f) << "and back to anchor + 4";
}

TEST_F(BackgroundTest, StripWithoutWrapLengthStaysAtItsAnchor) {
    pz::Entity& e = entity("Strip", {2, 1});
    e.addComponent<BGAlex>().offset = 0;
    engine().awaken(e);
    h.seconds(1);
    EXPECT_EQ(e.transform.position(), (Vec2{2, 1}));
}

}  // namespace
