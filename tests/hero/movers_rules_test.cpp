// The movers with rules of their own: the cat's fire and run, the girl's held vertical speed
// and the joystick hero at a thin wall.
#include <gtest/gtest.h>

#include "tests/hero/movers_fixture.h"

namespace {

using namespace movers_test;

// ---- the cat ----

TEST_F(Movers, TheCatIsHurtTwiceByFireDiesAtTheThirdAndLiesStill) {
    auto& cat = spawn<Cat>("YardCat");
    Entity& fire = box("Fire", {10, 0.2f}, {0.4f, 0.3f}, true);
    auto touch = [&] {
        fire.transform.setPosition(pos());
        H().frames(2);
        fire.transform.setPosition({10, 0.2f});
    };
    for (int hp : {2, 1}) {
        SCOPED_TRACE(hp);
        touch();
        EXPECT_EQ(cat.healthPoints, hp);
        EXPECT_TRUE(cat.isHurting);
        EXPECT_FALSE(cat.isDead);
        EXPECT_LT(vel().x, -2) << "knocked backwards (facing right)";
        EXPECT_GT(vel().y, 2) << "and up";
        H().seconds(0.55f);
        EXPECT_FALSE(cat.isHurting) << "hurt for half a second";
        ASSERT_TRUE(until([&] { return vel().y == 0; }));
    }
    touch();
    EXPECT_EQ(cat.healthPoints, 0);
    EXPECT_TRUE(cat.isDead);
    EXPECT_TRUE(flag("isDead"));
    // Dead: the keys move it no more.
    Input::pressKey("d");
    Input::pressKey("space");
    H().seconds(0.5f);
    EXPECT_EQ(cat.dirX, 0);
    EXPECT_NEAR(vel().x, 0, 0.01f);
    EXPECT_NEAR(vel().y, 0, 0.01f);
}

TEST_F(Movers, AnyOtherTriggerKillsTheCatAtOnce) {
    auto& cat = spawn<Cat>("YardCat");
    Entity& coin = box("Altin", {10, 0}, {0.3f, 0.3f}, true);
    coin.transform.setPosition(pos());
    H().frames(2);
    EXPECT_TRUE(cat.isDead);
    EXPECT_EQ(cat.healthPoints, 3);
}

TEST_F(Movers, TheCatRunsOnShiftAndJumpsOnlyWhenStill) {
    auto& cat = spawn<Cat>("YardCat");
    Input::pressKey("d");
    Input::pressKey("left shift");
    H().seconds(0.2f);
    EXPECT_FLOAT_EQ(vel().x, 2);
    Input::releaseKey("left shift");
    H().seconds(0.2f);
    EXPECT_FLOAT_EQ(vel().x, 1);
    Input::releaseKey("d");
    tapSpace();
    H().frames(2);
    EXPECT_GT(vel().y, 3) << "a force of 200 on a body of mass 1 for one 0.02 s step";
    EXPECT_EQ(cat.healthPoints, 3);
    float vy = vel().y;
    tapSpace();
    EXPECT_LT(vel().y, vy) << "no second jump in the air";
}

// ---- the girl ----

TEST_F(Movers, TheGirlsVerticalSpeedNeverBuildsUp) {
    spawn<MoveGirlScript>("YardGirl");
    liftTo(4);
    for (int i = 0; i < 60; ++i) {
        H().frames(1);
        // One step's worth of gravity at most: the next step sets it back to 0.
        ASSERT_GT(vel().y, -0.25f) << "frame " << i;
    }
    EXPECT_GT(pos().y, 3.7f) << "she sinks slowly instead of falling";
}

// ---- the joystick hero ----

TEST_F(Movers, TheJoystickHeroStopsAtAThinWallInsteadOfPushingThroughIt) {
    // At twice the default speed the move is 0.1 a step: a bare position move goes straight
    // through a wall that thin.
    spawn<PlayerMoveJoystick>("YardJoystickHero").runSpeed = 2.5f;
    box("Duvar", {1, 1}, {0.1f, 2});
    auto* stick = &H().engine().createEntity("Stick").addComponent<OnScreenJoystick>();
    stick->Horizontal = 1;
    hero->getComponent<PlayerMoveJoystick>()->joystick = Ref<OnScreenJoystick>(stick);
    H().seconds(3);
    float halfWidth = hero->getComponent<BoxCollider2D>()->size.x / 2;
    EXPECT_LT(pos().x, 1 - 0.05f - halfWidth + 0.02f);
    EXPECT_GT(pos().x, 1 - 0.05f - halfWidth - 0.05f) << "right up against it";
    // Back the other way is free.
    stick->Horizontal = -1;
    H().seconds(0.5f);
    EXPECT_LT(pos().x, 0);
}

}  // namespace
