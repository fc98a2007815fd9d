// The simpler movement controllers on the yard's own heroes (templates Yard*), on a code-built
// floor: the shared jump with one air jump, walking speeds, facing, the faster fall and the
// ninja's air jumps (the cat, the girl and the joystick hero: movers_rules_test.cpp).
#include "tests/hero/movers_fixture.h"

namespace {

using namespace pz;
using namespace movers_test;

// ---- shared by the double-jump controllers ----

struct JumpCase {
    const char* tmpl;
    bool adds;  // the jump adds to the vertical speed instead of setting it
    // Does one whole press. The keyboard row goes through tapSpace and so runs a frame, while the
    // other two call Jump() directly and change the speed with no frame in between.
    std::function<void(Movers&)> press;
    // The button hero keeps its own isGround; the other two rows read the static
    // CheckGround::isGrounded.
    std::function<bool(Movers&)> grounded;
};

// The lambdas take the fixture and look the hero up when called, because fresh() replaces the
// world and the hero between rows.
std::vector<JumpCase> jumpCases() {
    auto sensor = [](Movers&) { return CheckGround::isGrounded; };
    return {
        {"YardKeyboardHero", false, [](Movers& m) { m.tapSpace(); }, sensor},
        {"YardButtonHero", true, [](Movers& m) { m.hero->getComponent<PlayerButtonMove>()->Jump(); },
         [](Movers& m) { return m.hero->getComponent<PlayerButtonMove>()->isGround; }},
        {"YardJoystickHero", false, [](Movers& m) { m.hero->getComponent<PlayerMoveJoystick>()->Jump(); }, sensor},
    };
}

TEST_F(Movers, DoubleJumpersJumpOnceInTheAirAndAGroundJumpKeepsTheAirJumpForLater) {
    for (const JumpCase& c : jumpCases()) {
        SCOPED_TRACE(c.tmpl);
        fresh();  // each controller on its own world
        spawn<Component>(c.tmpl);
        ASSERT_TRUE(c.grounded(*this));
        // Starting from exactly 0 lets one expectation serve both kinds of jump: 3.7 set and 0 +
        // 3.7 added are the same.
        ASSERT_EQ(vel().y, 0);

        // From the ground: 3.7 (added to 0 for the button hero).
        c.press(*this);
        // The tolerance leaves room for gravity in the frame that the keyboard row's press runs.
        EXPECT_NEAR(vel().y, 3.7f, 0.2f);
        // A press made while the sensor still reports ground would count as another ground jump,
        // so wait for it to clear.
        ASSERT_TRUE(until([&] { return !c.grounded(*this); }, 0.5f));
        H().frames(2);
        // In the air: 2.5 once, set or added to the speed it has.
        float before = vel().y;
        // The hero must still be rising, or setting and adding could not be told apart: from 3, a
        // set jump gives 2.5 and an added one 5.5.
        ASSERT_GT(before, 0);
        c.press(*this);
        EXPECT_NEAR(vel().y, c.adds ? before + 2.5f : 2.5f, 0.12f);
        EXPECT_TRUE(flag("DoubleJump"));
        // Pressing once more before landing has no effect.
        H().frames(3);
        before = vel().y;
        c.press(*this);
        // Only an upper bound, since gravity may have slowed the hero further; a working jump
        // would raise the speed well past it.
        EXPECT_LT(vel().y, before + 0.01f);

        // A ground jump with no air jump re-arms it; walking off a ledge later still has it.
        ASSERT_TRUE(until([&] { return c.grounded(*this) && vel().y == 0; }));
        c.press(*this);
        ASSERT_TRUE(until([&] { return c.grounded(*this) && vel().y == 0; }));
        // Puts the hero in the air without a jump, as a ledge would, so the air jump found here
        // can only be the one the last ground jump armed.
        liftTo(3, -0.5f);
        H().frames(2);
        ASSERT_FALSE(c.grounded(*this));
        before = vel().y;
        c.press(*this);
        EXPECT_NEAR(vel().y, c.adds ? before + 2.5f : 2.5f, 0.12f);
    }
}

// ---- walking ----

TEST_F(Movers, EachControllerWalksAtItsOwnSpeed) {
    struct Case {
        const char* tmpl;
        std::function<void(Movers&)> go;
        float speed;  // units per second to the right
    };
    OnScreenJoystick* stick = nullptr;
    const Case cases[] = {
        {"YardKeyboardHero", [](Movers&) { Input::pressKey("d"); }, 1},
        {"YardAxisHero", [](Movers&) { Input::pressKey("right"); }, 2},  // speed 100 × the 0.02 s step
        {"YardButtonHero", [](Movers& m) { m.hero->getComponent<PlayerButtonMove>()->MobileMove(1); }, 1.5f},
        {"YardJoystickHero",
         [&](Movers& m) {
             stick = &m.H().engine().createEntity("Stick").addComponent<OnScreenJoystick>();
             stick->Horizontal = 1;
             m.hero->getComponent<PlayerMoveJoystick>()->joystick = Ref<OnScreenJoystick>(stick);
         },
         2.5f},  // 2 × 1.25, by position
        {"YardNinjaHero", [](Movers&) { VirtualInput::setAxis("Horizontal", 1); }, 5},
        {"YardCat", [](Movers&) { Input::pressKey("d"); }, 1},
        {"YardGirl", [](Movers&) { Input::pressKey("d"); }, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tmpl);
        fresh();
        // The floor spans -30 to 30. Starting at -20, even the fastest case, 5 units per second
        // for 1.2 s, ends near -14, still on it.
        spawn<Component>(c.tmpl, -20);
        c.go(*this);
        H().seconds(0.2f);  // up to speed
        float x0 = pos().x;
        H().seconds(1);
        // Measured by distance over one second, not by body velocity, because the joystick hero
        // moves by position.
        EXPECT_NEAR(pos().x - x0, c.speed, 0.12f);
        Input::reset();
        VirtualInput::reset();
    }
}

TEST_F(Movers, PlayerMovementNeedsASpeedAndIgnoresSpaceUnlessStill) {
    auto& m = spawn<PlayerMovement>("YardAxisHero");
    m.speed = 0;
    // The key stays down while speed goes from 0 to 100, so the speed field alone accounts for the
    // change from standing to walking.
    Input::pressKey("right");
    H().seconds(0.5f);
    EXPECT_EQ(vel().x, 0) << "the default speed of 0 stands still";
    m.speed = 100;
    H().seconds(0.1f);
    EXPECT_FLOAT_EQ(vel().x, 2);
    Input::releaseKey("right");
    // Grounded by the sensor but moving vertically: Space is ignored.
    liftTo(2, -0.5f);
    H().frames(1);
    // Forced by hand after the frame, in which the sensor could have updated it, so that the
    // vertical speed is the only thing left to refuse the jump.
    CheckGround::isGrounded = true;
    Input::pressKey("space");
    H().frames(1);
    EXPECT_LT(vel().y, 0);
    // Released here so that the later tapSpace counts as a new press.
    Input::releaseKey("space");
    // Standing: Space jumps.
    ASSERT_TRUE(until([&] { return CheckGround::isGrounded && vel().y == 0; }));
    tapSpace();
    EXPECT_GT(vel().y, 3.3f);
}

TEST_F(Movers, PlayerRotationMirrorsTheHeroByAAndDAndKeepsItsHeight) {
    Entity& e = H().engine().createEntity("Mirrored");
    auto& r = e.addComponent<PlayerRotation>();
    H().engine().awaken(e);
    H().frames(1);
    EXPECT_EQ(r.localTransform, &e.transform);
    const struct {
        const char* key;
        float x;
    } presses[] = {{"a", -1}, {"d", 1}, {"a", -1}};
    for (const auto& p : presses) {
        SCOPED_TRACE(p.key);
        Input::pressKey(p.key);
        H().frames(1);
        Input::releaseKey(p.key);
        // The scale is checked a frame after the release, so the mirroring has to outlast the key.
        H().frames(1);
        EXPECT_EQ(e.transform.localScale.x, p.x);
        EXPECT_EQ(e.transform.localScale.y, 1) << "mirroring never stretches";
    }
}

TEST_F(Movers, HoldingSpaceOnTheGroundKeepsTheKeyboardHeroAtJumpSpeedUntilItLeaves) {
    spawn<PlayerMove>("YardKeyboardHero");
    Input::pressKey("space");
    int atSpeed = 0;
    for (int i = 0; i < 30 && CheckGround::isGrounded; ++i) {
        H().frames(1);
        // Read again after the frame, which may have lifted the hero off; from then on gravity
        // changes the speed and the exact value no longer holds.
        if (CheckGround::isGrounded) {
            EXPECT_FLOAT_EQ(vel().y, 3.7f) << "frame " << i;
            ++atSpeed;
        }
    }
    // Makes sure the speed check in the loop ran at least once.
    EXPECT_GE(atSpeed, 1);
    // The loop also ends after 30 frames, so leaving the ground needs its own check.
    EXPECT_FALSE(CheckGround::isGrounded);
    EXPECT_TRUE(hero->getComponent<AudioSource>()->isPlaying()) << "the jump sound";
    Input::releaseKey("space");
}

TEST_F(Movers, TheFasterFallAddsHalfAGravityFallingAndAFullOneRisingWithSpaceHeld) {
    auto& m = spawn<PlayerMove>("YardKeyboardHero");
    float g = PhysicsWorld::current()->gravity().y * rb->gravityScale;
    // World gravity without the body's gravityScale, unlike g. If gravity were -10 and the scale
    // 1, the falling row would expect -15 and the last row -20.
    float extra = PhysicsWorld::current()->gravity().y;
    struct Case {
        bool better, space;
        float vy0, perSecond;
    };
    const Case cases[] = {
        {false, false, 0, g}, {true, false, -0.1f, g + 0.5f * extra}, {false, true, 4, g}, {true, true, 4, g + extra}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "betterJump " << c.better << " space " << c.space);
        m.betterJump = c.better;
        m.canDoubleJump = false;  // Space in the air then changes nothing else
        if (c.space) Input::pressKey("space");
        // High enough that the floor cannot interrupt the measurement.
        liftTo(20, c.vy0);
        H().frames(2);
        float v0 = vel().y;
        float t0 = Time::time;
        H().seconds(0.3f);
        float rate = (vel().y - v0) / float(Time::time - t0);
        // 0.3 s holds about 15 physics steps of 0.02 s, so one step more or less in the window
        // shifts the rate by about 7%, just inside the 8% allowed.
        EXPECT_NEAR(rate, c.perSecond, std::fabs(c.perSecond) * 0.08f);
        Input::releaseKey("space");
    }
}

// ---- facing and flags ----

TEST_F(Movers, AxisHeroesFaceTheirWayAndKeepItOnRelease) {
    for (const char* tmpl : {"YardNinjaHero", "YardCat"}) {
        SCOPED_TRACE(tmpl);
        fresh();
        spawn<Component>(tmpl);
        // The template's own scale may not be 1, so facing is compared as plus or minus this size.
        float sx = std::fabs(hero->transform.localScale.x);
        Input::pressKey("a");
        H().seconds(0.3f);
        EXPECT_FLOAT_EQ(hero->transform.localScale.x, -sx);
        EXPECT_TRUE(flag("isRunning")) << "running left shows the run as running right does";
        Input::releaseKey("a");
        H().seconds(0.2f);
        EXPECT_FLOAT_EQ(hero->transform.localScale.x, -sx) << "released: still facing left";
        EXPECT_FALSE(flag("isRunning"));
        Input::pressKey("d");
        H().seconds(0.2f);
        EXPECT_FLOAT_EQ(hero->transform.localScale.x, sx);
        Input::releaseKey("d");
    }
}

TEST_F(Movers, TheNinjaJumpsOnEveryPressInTheAirTooAndLogsItsSpeeds) {
    spawn<PlayerNinjaMove>("YardNinjaHero");
    for (int press = 0; press < 3; ++press) {
        frameWith([] { VirtualInput::setButton("Jump", true); });
        VirtualInput::setButton("Jump", false);
        // The speed is set, not added: each press gives 3.7 whatever speed the hero had before it.
        EXPECT_NEAR(vel().y, 3.7f, 0.01f) << "press " << press;
        // The first press is exempt, as the flag need not be up yet in the frame of takeoff.
        EXPECT_TRUE(flag("isJumping") || press == 0);
        H().seconds(0.25f);
    }
    EXPECT_GT(pos().y, 1.5f) << "three jumps stack up";
    VirtualInput::setAxis("Horizontal", -1);
    H().seconds(0.1f);
    EXPECT_TRUE(H().logged("RunSpeed;5"));
    EXPECT_TRUE(H().logged("MovX;-5"));
}

TEST_F(Movers, TheButtonHerosFallingFlagFollowsItsVerticalSpeed) {
    auto& b = spawn<PlayerButtonMove>("YardButtonHero");
    liftTo(3, -1);
    H().frames(2);
    b.MobileMove(1);
    EXPECT_TRUE(flag("Falling"));
    EXPECT_TRUE(flag("Jump"));
    EXPECT_FALSE(flag("Run")) << "no run in the air";
    b.MobileMove(0);
    // The walking flags are checked only after landing, with the vertical speed back at exactly 0.
    ASSERT_TRUE(until([&] { return b.isGround && vel().y == 0; }));
    b.MobileMove(-1);
    EXPECT_FALSE(flag("Falling"));
    EXPECT_FALSE(flag("Jump"));
    EXPECT_TRUE(flag("Run"));
    // This hero turns by flipping its sprite, where the ninja and the cat negate localScale.x.
    EXPECT_TRUE(hero->getComponent<SpriteRenderer>()->flipX);
}

}  // namespace
