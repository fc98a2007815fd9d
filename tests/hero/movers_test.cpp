// The simpler movement controllers on the yard's own heroes (templates Yard*), on a code-built
// floor: the shared jump with one air jump, walking speeds, facing, the faster fall, and each
// one's own rules (the ninja's air jumps, the cat's fire, the girl's held vertical speed).
#include <cmath>
#include <functional>
#include <memory>
#include <utility>

#include "hero/axis_movers.h"
#include "hero/keyboard_movers.h"
#include "hero/level_hazards.h"
#include "hero/touch_movers.h"
#include "platform/anim/animator.h"
#include "platform/engine/engine.h"
#include "platform/engine/layers.h"
#include "platform/engine/log.h"
#include "platform/engine/time.h"
#include "platform/input/input.h"
#include "platform/input/virtual_input.h"
#include "platform/physics/box_collider2d.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/scene/loader.h"
#include "platform/ui/on_screen_joystick.h"
#include "tests/support/harness.h"

namespace {

using namespace pz;

/// Input given inside a frame, after the input system's poll, as a key or finger would: a
/// press between frames would lose its "went down this frame".
struct InFrame : System {
    std::function<void()> input;
    void beginFrame() override {
        if (auto f = std::exchange(input, nullptr)) f();
    }
};

struct Movers : ::testing::Test {
    std::unique_ptr<test::Harness> hp;
    InFrame inFrame;
    Entity* hero = nullptr;

    Movers() { fresh(); }
    ~Movers() override { close(); }
    test::Harness& H() { return *hp; }
    /// A new world, for the next case of a table.
    void fresh() {
        close();
        hp = std::make_unique<test::Harness>();
        hp->engine().addSystem(&inFrame);
    }
    void close() {
        if (!hp) return;
        hp->engine().removeSystem(&inFrame);
        hp.reset();
        hero = nullptr;
        rb = nullptr;
        Input::reset();
        VirtualInput::reset();
    }
    /// One frame with `f` run as that frame's input.
    void frameWith(std::function<void()> f) {
        inFrame.input = std::move(f);
        H().frames(1);
    }
    Rigidbody2D* rb = nullptr;

    Entity& box(const std::string& name, Vec2 at, Vec2 size, bool trigger = false) {
        Entity& e = H().engine().createEntity(name);
        if (!trigger) {
            e.tag = "Ground";
            e.layer = Layers::index("Ground");
        }
        e.transform.setPosition(at);
        auto& b = e.addComponent<BoxCollider2D>();
        b.size = size;
        b.isTrigger = trigger;
        H().engine().awaken(e);
        return e;
    }
    /// A floor along y = 0 and the template's hero standing on it at x, settled.
    template <class C>
    C& spawn(const char* tmpl, float x = 0) {
        box("Zemin", {0, -0.5f}, {60, 1});
        hero = &instantiate(Templates::get(tmpl), {x, 0.45f});
        rb = hero->getComponent<Rigidbody2D>();
        H().seconds(0.5f);
        return *hero->getComponent<C>();
    }
    Vec2 pos() const { return hero->transform.position(); }
    Vec2 vel() const { return rb->velocity(); }
    bool flag(const char* name) const { return hero->getComponent<Animator>()->GetBool(name); }
    void liftTo(float y, float vy = 0) {
        rb->moveTo({pos().x, y});
        rb->setVelocity({0, vy});
    }
    /// Frames until `done` holds, at most `maxSeconds`; false when it never did.
    bool until(const std::function<bool()>& done, float maxSeconds = 3) {
        for (int i = 0; i < int(maxSeconds * 60); ++i) {
            if (done()) return true;
            H().frames(1);
        }
        return done();
    }
    void tapSpace() {
        frameWith([] { Input::pressKey("space"); });
        Input::releaseKey("space");
    }
};

// ---- shared by the double-jump controllers ----

struct JumpCase {
    const char* tmpl;
    bool adds;  // the jump adds to the vertical speed instead of setting it
    std::function<void(Movers&)> press;
    std::function<bool(Movers&)> grounded;
};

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
        ASSERT_EQ(vel().y, 0);

        // From the ground: 3.7 (added to 0 for the button hero).
        c.press(*this);
        EXPECT_NEAR(vel().y, 3.7f, 0.2f);
        ASSERT_TRUE(until([&] { return !c.grounded(*this); }, 0.5f));
        H().frames(2);
        // In the air: 2.5 once, set or added to the speed it has.
        float before = vel().y;
        ASSERT_GT(before, 0);
        c.press(*this);
        EXPECT_NEAR(vel().y, c.adds ? before + 2.5f : 2.5f, 0.12f);
        EXPECT_TRUE(flag("DoubleJump"));
        // Pressing once more before landing has no effect.
        H().frames(3);
        before = vel().y;
        c.press(*this);
        EXPECT_LT(vel().y, before + 0.01f);

        // A ground jump with no air jump re-arms it; walking off a ledge later still has it.
        ASSERT_TRUE(until([&] { return c.grounded(*this) && vel().y == 0; }));
        c.press(*this);
        ASSERT_TRUE(until([&] { return c.grounded(*this) && vel().y == 0; }));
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
        spawn<Component>(c.tmpl, -20);
        c.go(*this);
        H().seconds(0.2f);  // up to speed
        float x0 = pos().x;
        H().seconds(1);
        EXPECT_NEAR(pos().x - x0, c.speed, 0.12f);
        Input::reset();
        VirtualInput::reset();
    }
}

TEST_F(Movers, PlayerMovementNeedsASpeedAndIgnoresSpaceUnlessStill) {
    auto& m = spawn<PlayerMovement>("YardAxisHero");
    m.speed = 0;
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
    CheckGround::isGrounded = true;
    Input::pressKey("space");
    H().frames(1);
    EXPECT_LT(vel().y, 0);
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
        if (CheckGround::isGrounded) {
            EXPECT_FLOAT_EQ(vel().y, 3.7f) << "frame " << i;
            ++atSpeed;
        }
    }
    EXPECT_GE(atSpeed, 1);
    EXPECT_FALSE(CheckGround::isGrounded);
    EXPECT_TRUE(hero->getComponent<AudioSource>()->isPlaying()) << "the jump sound";
    Input::releaseKey("space");
}

TEST_F(Movers, TheFasterFallAddsHalfAGravityFallingAndAFullOneRisingWithSpaceHeld) {
    auto& m = spawn<PlayerMove>("YardKeyboardHero");
    float g = PhysicsWorld::current()->gravity().y * rb->gravityScale;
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
        liftTo(20, c.vy0);
        H().frames(2);
        float v0 = vel().y;
        float t0 = Time::time;
        H().seconds(0.3f);
        float rate = (vel().y - v0) / float(Time::time - t0);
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
        EXPECT_NEAR(vel().y, 3.7f, 0.01f) << "press " << press;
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
    ASSERT_TRUE(until([&] { return b.isGround && vel().y == 0; }));
    b.MobileMove(-1);
    EXPECT_FALSE(flag("Falling"));
    EXPECT_FALSE(flag("Jump"));
    EXPECT_TRUE(flag("Run"));
    EXPECT_TRUE(hero->getComponent<SpriteRenderer>()->flipX);
}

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
