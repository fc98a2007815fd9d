// The platform hero: walking, jumping and double jumps, shooting and its bullet count, facing,
// bullet pickups, presses kept for the physics step, and the flapping variant.
#include <limits>

#include "core/running_totals.h"
#include "flying/oyun_kontrol.h"
#include "hero/hero_bullets.h"
#include "platform/anim/animator.h"
#include "tests/hero/hero_fixture.h"

namespace herotest {
namespace {

struct PlatformHero : HeroFixture {};

TEST_F(PlatformHero, FiringSpendsStoredBulletsAndTheButtonShowsOnlyWhileAnyAreLeft) {
    spawn(0, 0);
    EXPECT_FALSE(fireButton->activeSelf());
    // With none left neither the key nor the button fires, and the count stays at 0.
    Input::pressKey("left ctrl");
    h.frames(3);
    Input::releaseKey("left ctrl");
    ninja->NinjaFire();
    h.frames(2);
    EXPECT_EQ(bulletsAlive(), 0);
    EXPECT_EQ(Ninja1::Ninjakursun, 0);
    EXPECT_EQ(Prefs::getInt("NinjakursunToplam_KayitDosyasi"), 0);

    // Two: each press fires one, written through at once; the button goes with the last one.
    Ninja1::Ninjakursun = 2;
    h.frames(2);
    EXPECT_TRUE(fireButton->activeSelf());
    EXPECT_EQ(kursunText->text, "2");
    for (int left : {1, 0}) {
        Input::pressKey("left ctrl");
        h.frames(3);
        Input::releaseKey("left ctrl");
        h.frames(1);
        EXPECT_EQ(Ninja1::Ninjakursun, left);
        EXPECT_EQ(Prefs::getInt("NinjakursunToplam_KayitDosyasi"), left);
        EXPECT_EQ(kursunText->text, std::to_string(left));
    }
    EXPECT_EQ(bulletsAlive(), 2);
    EXPECT_FALSE(fireButton->activeSelf());
    EXPECT_TRUE(hero->getComponent<Animator>()->isInState("Hit"));
    // Each bullet lives 0.7 s.
    h.seconds(0.75f);
    EXPECT_EQ(bulletsAlive(), 0);
}

TEST_F(PlatformHero, JumpsDoubleJumpsAndTheirFlags) {
    spawn();
    ASSERT_TRUE(CheckGround::isGrounded);
    ASSERT_EQ(vel().y, 0) << "standing still must read exactly 0";
    auto* anim = hero->getComponent<Animator>();

    // An air jump with no ground jump before it does nothing.
    hero->getComponent<Rigidbody2D>()->moveTo({0, 2});
    h.frames(3);
    ASSERT_FALSE(CheckGround::isGrounded);
    float vy = vel().y;
    ninja->Jump();
    EXPECT_LE(vel().y, vy);
    EXPECT_FALSE(anim->GetBool("DoubleJump"));
    ASSERT_TRUE(until([&] { return CheckGround::isGrounded && vel().y == 0; }));

    // Ground jump, then one air jump; a third press in the air does nothing.
    ninja->Jump();
    EXPECT_FLOAT_EQ(vel().y, ninja->jumpSpeed);
    h.seconds(0.3f);
    EXPECT_TRUE(anim->GetBool("isJumping"));
    ninja->Jump();
    EXPECT_FLOAT_EQ(vel().y, ninja->doubleJumpSpeed);
    EXPECT_TRUE(anim->GetBool("DoubleJump"));
    h.frames(1);
    float after = vel().y;
    ninja->Jump();
    EXPECT_LE(vel().y, after);
    // Falling clears the flag.
    ASSERT_TRUE(until([&] { return vel().y < 0; }));
    h.frames(1);
    EXPECT_FALSE(anim->GetBool("DoubleJump"));
    EXPECT_FALSE(anim->GetBool("isJumping"));
}

TEST_F(PlatformHero, HoldingSpaceJumpsAgainOnEachLanding) {
    spawn();
    Input::pressKey("space");
    int takeoffs = 0;
    float last = 0;
    for (int i = 0; i < 60 * 4; ++i) {
        h.frames(1);
        if (last <= 0 && vel().y > 3) ++takeoffs;
        last = vel().y;
    }
    Input::releaseKey("space");
    EXPECT_GE(takeoffs, 2);
}

TEST_F(PlatformHero, WalksFacesTheLastDirectionAndShootsThatWay) {
    spawn(0, 1);
    VirtualInput::setAxis("Horizontal", -1);
    h.seconds(0.5f);
    EXPECT_LT(vel().x, -0.9f);
    EXPECT_TRUE(hero->getComponent<Animator>()->GetBool("isRunning"));
    VirtualInput::setAxis("Horizontal", 0);
    h.seconds(0.2f);
    EXPECT_FALSE(ninja->facingRight);
    EXPECT_LT(hero->transform.localScale.x, 0);
    EXPECT_FALSE(hero->getComponent<Animator>()->GetBool("isRunning"));

    float x0 = pos().x;
    ninja->NinjaFire();
    Entity* b = h.engine().findWithTag("ninjaKursun");
    ASSERT_NE(b, nullptr);
    EXPECT_FALSE(b->getComponent<NinjaKursunMove>()->direction);
    // Turning round afterwards does not turn the bullet.
    VirtualInput::setAxis("Horizontal", 1);
    float bx = b->transform.position().x;
    h.seconds(0.3f);
    EXPECT_LT(b->transform.position().x, bx - 0.3f * b->getComponent<NinjaKursunMove>()->speed * 0.9f);
    EXPECT_LT(b->transform.position().x, x0);
    EXPECT_TRUE(ninja->facingRight);
}

TEST_F(PlatformHero, ABulletPickupRaisesTheCountShownAndStored) {
    spawn(0, 3);
    Entity& p = box("Kursun", {0.8f, 0.45f}, {0.3f, 0.3f}, "KursunAlma", true);
    h.engine().awaken(p);
    VirtualInput::setAxis("Horizontal", 1);
    ASSERT_TRUE(until([&] { return Ninja1::Ninjakursun == 4; }));
    VirtualInput::setAxis("Horizontal", 0);
    h.frames(2);
    EXPECT_EQ(kursunText->text, "4");
    EXPECT_EQ(Prefs::getInt("NinjakursunToplam_KayitDosyasi"), 4);
    EXPECT_EQ(h.engine().findWithTag("KursunAlma"), nullptr);
}

TEST_F(PlatformHero, GoldIsPaidAsTheFlyingHeroPaysIt) {
    spawn();
    Prefs::setInt("AltinToplam_KayitDosyasi", 7);
    NinjaTotals::altin = 7;
    h.engine().awaken(box("Altin", {0.6f, 0.45f}, {0.3f, 0.3f}, "Altin", true));
    VirtualInput::setAxis("Horizontal", 1);
    ASSERT_TRUE(until([&] { return NinjaTotals::altin == 8; }));
    EXPECT_EQ(Prefs::getInt("AltinToplam_KayitDosyasi"), 8);
}

TEST_F(PlatformHero, ABulletRewardRaisesTheLiveCountAndTheStoreTogether) {
    spawn(0, 2);
    Ninja1::KursunEkle(5);
    EXPECT_EQ(Ninja1::Ninjakursun, 7);
    ninja->NinjaFire();
    // The next shot writes 6, not the count from before the reward.
    EXPECT_EQ(Prefs::getInt("NinjakursunToplam_KayitDosyasi"), 6);
}

struct StepCounter : Component {
    int steps = 0;
    void onPhysicsStep() override { ++steps; }
};

// A press made in a frame that runs no physics step is kept for the next step; one made while
// time stands still is dropped.
TEST(PressLatch, PressesWaitForTheNextStepAndPausedPressesAreDropped) {
    test::HarnessOptions o;
    o.dt = 1.f / 240;  // four or five frames between physics steps
    test::Harness h(o);
    Prefs::setInt("NinjakursunToplam_KayitDosyasi", 5);
    Entity& g = h.engine().createEntity("Zemin");
    g.tag = "Ground";
    g.transform.setPosition({0, -0.5f});
    g.addComponent<BoxCollider2D>().size = {20, 1};
    h.engine().awaken(g);
    Entity& hero = instantiate(Templates::get("PlatformNinja"), {0, 0.45f});
    auto& counter = hero.addComponent<StepCounter>();
    h.engine().awaken(hero);
    h.seconds(0.5f);
    struct Case {
        const char* name;
        const char* key;
        std::function<bool()> happened;
    };
    auto* rb = hero.getComponent<Rigidbody2D>();
    const Case cases[] = {
        {"fire", "left ctrl", [&] { return Ninja1::Ninjakursun == 4; }},
        {"jump", "space", [&] { return rb->velocity().y > 1; }},
        {"swim", "w", [&] { return rb->velocity().y > 1; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int i = 0; i < 480 && !(CheckGround::isGrounded && rb->velocity().y == 0); ++i) h.frames(1);
        int before = Ninja1::Ninjakursun;
        // Just after a frame that stepped, so the frame of the press runs none.
        for (int n = counter.steps; counter.steps == n;) h.frames(1);
        int n = counter.steps;
        Input::pressKey(c.key);
        h.frames(1);
        Input::releaseKey(c.key);
        ASSERT_EQ(counter.steps, n) << "the frame of the press ran a step";
        bool seen = false;
        for (int i = 0; i < 8 && !seen; ++i) {
            h.frames(1);
            seen = c.happened();
        }
        EXPECT_TRUE(seen) << "the press was lost";
        if (std::string(c.key) == "left ctrl") {
            EXPECT_EQ(Ninja1::Ninjakursun, before - 1);
        }
    }
    // Under a pause a press is dropped, not replayed on resume.
    h.seconds(1);
    int before = Ninja1::Ninjakursun;
    Time::timeScale = 0;
    Input::pressKey("left ctrl");
    h.frames(3);
    Input::releaseKey("left ctrl");
    h.frames(3);
    Time::timeScale = 1;
    h.seconds(0.2f);
    EXPECT_EQ(Ninja1::Ninjakursun, before);
}

/// Taps the screen in the next frame, after the input poll.
struct TapNext : System {
    bool armed = false;
    void beginFrame() override {
        if (armed) Input::tap({640, 360});
        armed = false;
    }
};

TEST(Ninjaorj, TiltsDownStandingFlapsOnATapAndStopsTheCourseOnAnEnemy) {
    test::Harness h;
    TapNext tap;
    h.engine().addSystem(&tap);
    Entity& g = h.engine().createEntity("Zemin");
    g.tag = "Ground";
    g.transform.setPosition({0, -0.5f});
    g.addComponent<BoxCollider2D>().size = {20, 1};
    Entity& gc = h.engine().createEntity("GameController");
    gc.tag = "GameController";
    auto& ok = gc.addComponent<OyunKontrol>();
    Entity& e = h.engine().createEntity("Ninja");
    e.tag = "Player";
    e.transform.setPosition({0, 0.4f});
    auto& body = e.addComponent<Rigidbody2D>();
    body.freezeRotation = true;
    body.canSleep = false;
    e.addComponent<BoxCollider2D>().size = {0.4f, 0.6f};
    auto& orj = e.addComponent<Ninjaorj>();
    for (Entity* x : {&g, &gc, &e}) h.engine().awaken(*x);
    h.seconds(1);
    EXPECT_FLOAT_EQ(e.transform.rotation(), -10);
    EXPECT_EQ(orj.oyunKontrol.get(), &ok);
    tap.armed = true;
    h.frames(1);
    EXPECT_GT(e.getComponent<Rigidbody2D>()->velocity().y, 0);
    h.frames(1);
    EXPECT_FLOAT_EQ(e.transform.rotation(), 10);
    EXPECT_TRUE(orj.facingRight);

    Entity& enemy = h.engine().createEntity("Dusman");
    enemy.tag = "Enemy";
    enemy.transform.setPosition(e.transform.position());
    auto& eb = enemy.addComponent<BoxCollider2D>();
    eb.isTrigger = true;
    h.engine().awaken(enemy);
    h.frames(3);
    EXPECT_FALSE(orj.oyunbitti);
    EXPECT_FALSE(e.getComponent<BoxCollider2D>()->enabled());
    // The tap no longer flaps; walking still works.
    h.seconds(1);
    tap.armed = true;
    h.frames(1);
    EXPECT_LE(e.getComponent<Rigidbody2D>()->velocity().y, 0);
    h.engine().removeSystem(&tap);
}

}  // namespace
}  // namespace herotest

namespace herotest {
namespace {

// Near either end of int a pickup saturates: the count and gold stop at 2^31-1, and a stored
// -2^31 rises from there instead of tripping an overflow.
TEST_F(PlatformHero, PickupsAtTheEndsOfIntNeverWrap) {
    const int top = std::numeric_limits<int>::max();
    for (const int start : {top - 1, std::numeric_limits<int>::min()}) {
        SCOPED_TRACE(start);
        spawn(50, start);
        Prefs::setInt("AltinToplam_KayitDosyasi", start);
        NinjaTotals::altin = start;
        h.frames(1);
        ASSERT_EQ(Ninja1::Ninjakursun, start);
        for (const char* tag : {"KursunAlma", "KursunAlma", "Altin", "Altin"}) {
            Entity& piece = box(tag, {50, 40}, {0.3f, 0.3f}, tag, true);
            h.engine().awaken(piece);
            ninja->onTriggerBegin(*piece.getComponent<BoxCollider2D>());
        }
        const int expected = start == top - 1 ? top : start + 2;
        EXPECT_EQ(Ninja1::Ninjakursun, expected);
        EXPECT_EQ(Prefs::getInt("NinjakursunToplam_KayitDosyasi"), expected);
        EXPECT_EQ(NinjaTotals::altin, expected);
        EXPECT_EQ(Prefs::getInt("AltinToplam_KayitDosyasi"), expected);
        h.engine().destroyImmediate(*hero);
    }
}

}  // namespace
}  // namespace herotest
