// Moving platforms carry the hero, one-way platforms let it through, trampolines throw it.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/physics/platform_effector2d.h"
#include "tests/world/world_fixture.h"
#include "world/platforms.h"

using namespace worldtest;

namespace {

/// Holds keys from the next frame on, after the input poll (as a player's fingers would).
struct Keys : pz::System {
    std::vector<std::pair<std::string, bool>> queued;
    void beginFrame() override {
        for (auto& [k, down] : queued) down ? pz::Input::pressKey(k) : pz::Input::releaseKey(k);
        queued.clear();
    }
    void press(const std::string& k) { queued.push_back({k, true}); }
    void release(const std::string& k) { queued.push_back({k, false}); }
};

class PlatformTest : public WorldTest {
  protected:
    Keys keys;
    void SetUp() override { engine().addSystem(&keys); }
    void TearDown() override {
        engine().removeSystem(&keys);
        pz::Input::reset();
    }

    PlatformMove& mover(Vec2 at, std::vector<Vec2> spots, float speed) {
        pz::Entity& e = entity("Lift", at);
        body(e, pz::BodyType::Kinematic, 0);
        box(e, {2, 0.3f});
        auto& pm = e.addComponent<PlatformMove>();
        pm.speed = speed;
        for (size_t k = 0; k < spots.size(); ++k) pm.moveSpots.push_back(&point("Spot" + std::to_string(k), spots[k]));
        engine().awaken(e);
        return pm;
    }
};

TEST_F(PlatformTest, HeroRidesAMovingPlatformAtTopSpeedWithoutJitter) {
    for (float speed : {0.5f, 3.f}) {
        SCOPED_TRACE(speed);
        engine().clearScene();
        PlatformMove& pm = mover({0, 0}, {{40, 0}, {0, 0}}, speed);
        pz::Entity& hr = hero({0, 0.7f});
        h.seconds(0.5f);  // landed and settled
        ASSERT_EQ(hr.parent(), &pm.entity()) << "standing on it makes the hero a rider";

        Vec2 start = hr.transform.position() - pm.transform().position();
        float worst = 0;
        Vec2 platformStart = pm.transform().position();
        for (int f = 0; f < 600; ++f) {
            h.frames(1);
            Vec2 off = hr.transform.position() - pm.transform().position();
            worst = std::max(worst, (off - start).length());
        }
        EXPECT_NEAR(pm.transform().position().x - platformStart.x, 10 * speed, 0.05f);
        EXPECT_LE(worst, 0.02f);

        // Jumping off: the hero keeps its world place and leaves the platform's hierarchy.
        rb(hr).setVelocity({0, 4});
        Vec2 before = hr.transform.position();
        for (int f = 0; f < 30 && hr.parent(); ++f) {
            before = hr.transform.position();
            h.frames(1);
        }
        EXPECT_EQ(hr.parent(), nullptr);
        EXPECT_LT(pz::Vec2::distance(hr.transform.position(), before), 0.1f);
    }
}

TEST_F(PlatformTest, TheGamesHeroRidesTheGamesPlatformWithoutJitter) {
    // The shipped templates: the hero's controller sets its own velocity every physics step.
    pz::Entity& lift = pz::instantiate(pz::Templates::get("PlatformMove"), {0, 0});
    auto& pm = *lift.getComponent<PlatformMove>();
    pm.moveSpots[1]->transform.setPosition({30, 0});
    pz::Entity& hr = pz::instantiate(pz::Templates::get("PlatformNinja"), {0, 0.6f});
    h.seconds(1.2f);  // landed, and the lift's first pause at A is over
    ASSERT_EQ(hr.parent(), &lift);
    Vec2 start = hr.transform.position() - lift.transform.position();
    float liftStart = lift.transform.position().x;
    float worst = 0;
    for (int f = 0; f < 600; ++f) {
        h.frames(1);
        worst = std::max(worst, (hr.transform.position() - lift.transform.position() - start).length());
    }
    EXPECT_NEAR(lift.transform.position().x - liftStart, 10 * pm.speed, 0.05f);
    EXPECT_LE(worst, 0.02f);
}

TEST_F(PlatformTest, MovingPlatformLoopsItsSpotsPausingAtEach) {
    PlatformMove& pm = mover({0, 0}, {{1, 0}, {1, 1}, {0, 0}}, 2);
    std::vector<int> order{pm.i};
    for (int f = 0; f < 60 * 6; ++f) {
        h.frames(1);
        if (pm.i != order.back()) order.push_back(pm.i);
    }
    ASSERT_GE(order.size(), 4u);
    EXPECT_EQ(std::vector<int>(order.begin(), order.begin() + 4), (std::vector<int>{0, 1, 2, 0}));
}

class OneWayTest : public PlatformTest {
  protected:
    pz::PlatformEffector2D* eff = nullptr;
    Platform* plat = nullptr;
    pz::Entity& oneWay(float top) {
        pz::Entity& e = entity("Ledge", {0, top - 0.1f});
        box(e, {3, 0.2f});
        eff = &e.addComponent<pz::PlatformEffector2D>();
        plat = &e.addComponent<Platform>();
        engine().awaken(e);
        return e;
    }
    float feet(pz::Entity& hr) { return hr.transform.position().y - 0.4f; }
};

TEST_F(OneWayTest, HeroJumpsUpThroughAndDropsThroughWithDownOrS) {
    for (const char* key : {"down", "s"}) {
        SCOPED_TRACE(key);
        engine().clearScene();
        floor(-2);
        oneWay(0);
        pz::Entity& hr = hero({0, -1.6f});
        h.seconds(0.3f);
        // Up from below: passes through and lands on top.
        rb(hr).setVelocity({0, 7});
        h.seconds(1.5f);
        EXPECT_NEAR(feet(hr), 0, 0.03f);
        // Holding the down key opens it: the hero falls to the floor.
        keys.press(key);
        h.seconds(1);
        EXPECT_NEAR(feet(hr), -2, 0.03f);
        EXPECT_FLOAT_EQ(eff->rotationalOffset, 180);
        keys.release(key);
        // A jump closes it, so the hero lands on it again.
        keys.press("space");
        h.frames(1);
        rb(hr).setVelocity({0, 7});
        keys.release("space");
        h.seconds(1.5f);
        EXPECT_FLOAT_EQ(eff->rotationalOffset, 0);
        EXPECT_NEAR(feet(hr), 0, 0.03f);
        keys.release(key);
        h.frames(1);
    }
}

TEST_F(OneWayTest, TheGamesHeroDropsThroughTheGamesOneWayPlatform) {
    floor(-2);
    pz::Entity& ledge = pz::instantiate(pz::Templates::get("Platform"), {0, 0});
    pz::Entity& hr = pz::instantiate(pz::Templates::get("PlatformNinja"), {0, 0.6f});
    h.seconds(0.8f);
    float standing = hr.transform.position().y;
    EXPECT_GT(standing, 0.2f) << "it stands on the ledge";
    keys.press("s");
    h.seconds(1);
    keys.release("s");
    EXPECT_LT(hr.transform.position().y, -1.4f) << "and is on the floor below";
    EXPECT_FLOAT_EQ(ledge.getComponent<pz::PlatformEffector2D>()->rotationalOffset, 180);
}

TEST_F(OneWayTest, HoldTimeGatesTheDropAfterTheFirstHold) {
    oneWay(0);
    plat->startWaitTime = 0.5f;
    keys.press("down");
    h.frames(2);
    EXPECT_FLOAT_EQ(eff->rotationalOffset, 180) << "the first hold opens at once";
    keys.press("space");
    h.frames(1);
    keys.release("space");
    keys.release("down");
    h.frames(2);
    EXPECT_FLOAT_EQ(eff->rotationalOffset, 0);

    keys.press("down");
    h.seconds(0.3f);
    EXPECT_FLOAT_EQ(eff->rotationalOffset, 0) << "0.3 s is too short";
    keys.release("down");
    h.frames(2);
    keys.press("down");
    h.seconds(0.6f);
    EXPECT_FLOAT_EQ(eff->rotationalOffset, 180);
}

TEST_F(PlatformTest, TrampolineThrowsTheHeroStraightUp) {
    AudioManager& am = audio();
    pz::Entity& t = entity("Trampoline", {0, 0});
    box(t, {1, 0.4f});
    auto& tr = t.addComponent<Trampoline>();
    tr.animator = &animator(t, "anim/trampoline.json");
    engine().awaken(t);
    pz::Entity& hr = hero({0, 1});
    rb(hr).setVelocity({2, -1});
    Vec2 v;
    for (int f = 0; f < 60; ++f) {
        h.frames(1);
        if (tr.animator->currentState() == "JumpTramp") break;
    }
    EXPECT_EQ(rb(hr).velocity(), (Vec2{0, 3}));
    EXPECT_EQ(tr.animator->currentState(), "JumpTramp");
    EXPECT_EQ(sounds(am.Jump), 1);
    (void)v;
}

}  // namespace
