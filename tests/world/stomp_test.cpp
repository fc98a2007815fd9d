// Stomp enemies and boxes: the shared life counter, each member's end of life, and BoxKirma.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "platform/render/follow_camera.h"
#include "platform/render/particle_system.h"
#include "platform/render/sprite_renderer.h"
#include "tests/world/world_fixture.h"
#include "world/camera_shake.h"
#include "world/stomp_enemies.h"

using namespace worldtest;

namespace {

class StompTest : public WorldTest {
  public:
    AudioManager* am = nullptr;
    void SetUp() override { am = &audio(); }

    /// A solid 1×1 static block at the origin carrying the member `add` puts on it.
    template <class T>
    T& block(Vec2 at = {0, 0}, bool trigger = false) {
        pz::Entity& e = entity("Block", at);
        e.addComponent<pz::SpriteRenderer>();
        box(e, {1, 1}, trigger);
        T& m = e.addComponent<T>();
        m.animator = &animator(e);
        m.spriteRenderer = e.getComponent<pz::SpriteRenderer>();
        return m;
    }
    /// Drops the hero onto the block from just above it, moving down and sideways.
    void drop(pz::Entity& hero, float fromY = 1.3f) {
        rb(hero).moveTo({0, fromY});
        rb(hero).setVelocity({1, -3});
    }
    /// Frames until the counter changes (at most `secs`); false when it never did.
    bool untilHit(LifeCounter& m, float secs = 1) {
        int before = m.lifes;
        for (int f = 0; f < secs * 60; ++f) {
            h.frames(1);
            if (m.lifes != before) return true;
        }
        return false;
    }
};

TEST_F(StompTest, EachMemberBouncesTheHeroStraightUpAtItsOwnForceAndTakesALife) {
    struct Case {
        const char* name;
        std::function<pz::Component&(StompTest&)> make;
        float force;
        int lifesAfter;
    } cases[] = {
        {"JumpDamage", [](StompTest& t) -> pz::Component& { return t.block<JumpDamage>(); }, 2.5f, 0},
        {"JumpDamageKursun", [](StompTest& t) -> pz::Component& { return t.block<JumpDamageKursun>(); }, 2.0f, 0},
        {"BoxEnemy", [](StompTest& t) -> pz::Component& { return t.block<BoxEnemy>(); }, 2.5f, 1},
        {"BoxOpen", [](StompTest& t) -> pz::Component& { return t.block<BoxOpen>(); }, 2.5f, 1},
        // A question box left at its default force of 0 stops the hero dead.
        {"BoxSoru", [](StompTest& t) -> pz::Component& { return t.block<BoxSoru>(); }, 0.0f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pz::Component& comp = c.make(*this);
        LifeCounter& m = dynamic_cast<LifeCounter&>(comp);
        engine().awaken(comp.entity());
        pz::Entity& hr = hero({0, 1.3f});
        drop(hr);
        ASSERT_TRUE(untilHit(m));
        EXPECT_EQ(m.lifes, c.lifesAfter);
        EXPECT_EQ(rb(hr).velocity(), (Vec2{0, c.force}));
        EXPECT_EQ(m.animator->currentState(), "Hit");
        EXPECT_EQ(sounds(am->BoxVurmaSes), 1);
        engine().destroyImmediate(hr);
        engine().destroyImmediate(comp.entity());
        h.seconds(1);  // the sounds run out
    }
}

TEST_F(StompTest, StompedEnemyShowsItsDeathAtOnceAndIsGoneAFifthOfASecondLater) {
    JumpDamage& m = block<JumpDamage>();
    pz::Entity& effect = entity("Poof", {}, &m.entity());
    effect.setActive(false);
    m.destroyParticle = &effect;
    pz::EntityRef enemy = m.entityRef();
    engine().awaken(m.entity());
    pz::Entity& hr = hero({0, 1.3f});
    drop(hr);
    ASSERT_TRUE(untilHit(m));
    EXPECT_TRUE(effect.activeSelf());
    EXPECT_FALSE(m.spriteRenderer->enabled());
    h.seconds(0.15f);
    EXPECT_TRUE(enemy.alive());
    h.seconds(0.1f);
    EXPECT_FALSE(enemy.alive());
}

TEST_F(StompTest, BoxNeedsTwoStompsThenReleasesItsItemAndGoes) {
    auto item = itemTemplate("Item");
    BoxEnemy& m = block<BoxEnemy>();
    pz::Entity& crack = entity("Crack", {}, &m.entity());
    crack.setActive(false);
    pz::Entity& spawn = entity("Spawn", {0, 1.5f}, &m.entity());
    m.bulletTemplate1 = ref(*item);
    m.launhSpawnPoint1 = &spawn;
    pz::EntityRef boxRef = m.entityRef();
    engine().awaken(m.entity());
    pz::Entity& hr = hero({0, 1.3f});
    drop(hr);

    ASSERT_TRUE(untilHit(m));
    EXPECT_TRUE(crack.activeSelf()) << "the first child shows the first hit";
    EXPECT_TRUE(m.spriteRenderer->enabled());
    EXPECT_EQ(sounds(am->BoxVurmaSes), 1);

    ASSERT_TRUE(untilHit(m)) << "the hero falls back for a second stomp";
    EXPECT_EQ(m.lifes, 0);
    EXPECT_FALSE(m.spriteRenderer->enabled());
    h.seconds(0.08f);
    EXPECT_EQ(countNamed("Item"), 0);
    h.seconds(0.04f);
    ASSERT_EQ(countNamed("Item"), 1);
    EXPECT_EQ(engine().find("Item")->transform.position(), (Vec2{0, 1.5f}));
    EXPECT_TRUE(boxRef.alive());
    h.seconds(0.06f);
    EXPECT_FALSE(boxRef.alive());
    EXPECT_EQ(countNamed("Item"), 1) << "the item outlives the box";
}

TEST_F(StompTest, OpenBoxReleasesBothItemsFirstOneFirst) {
    auto a = itemTemplate("ItemA"), b = itemTemplate("ItemB");
    BoxOpen& m = block<BoxOpen>();
    m.lifes = 1;
    m.bulletTemplate1 = ref(*a);
    m.bulletTemplate2 = ref(*b);
    m.launhSpawnPoint1 = &entity("S1", {-0.5f, 1}, &m.entity());
    m.launhSpawnPoint2 = &entity("S2", {0.5f, 1}, &m.entity());
    engine().awaken(m.entity());
    drop(hero({0, 1.3f}));
    ASSERT_TRUE(untilHit(m));
    h.seconds(0.12f);
    pz::Entity* ia = engine().find("ItemA");
    pz::Entity* ib = engine().find("ItemB");
    ASSERT_TRUE(ia && ib);
    EXPECT_EQ(ia->transform.position(), (Vec2{-0.5f, 1}));
    EXPECT_EQ(ib->transform.position(), (Vec2{0.5f, 1}));
    std::vector<std::string> order;
    engine().forEachEntity([&](pz::Entity& e) {
        if (e.name.rfind("Item", 0) == 0) order.push_back(e.name);
    });
    EXPECT_EQ(order, (std::vector<std::string>{"ItemA", "ItemB"}));
}

TEST_F(StompTest, QuestionBoxGivesItsItemOnceAndStays) {
    auto item = itemTemplate("Item");
    BoxSoru& m = block<BoxSoru>();
    m.bulletTemplate1 = ref(*item);
    m.launhSpawnPoint1 = &entity("Spawn", {0, 1}, &m.entity());
    engine().awaken(m.entity());
    pz::Entity& hr = hero({0, 1.3f});
    for (int hit = 0; hit < 3; ++hit) {
        SCOPED_TRACE(hit);
        drop(hr);
        ASSERT_TRUE(untilHit(m));
        EXPECT_EQ(m.animator->currentState(), "Hit");
        h.seconds(0.2f);
        EXPECT_EQ(countNamed("Item"), 1);
        EXPECT_TRUE(m.spriteRenderer->enabled());
        rb(hr).moveTo({3, 3});  // off the box, so the next drop is a new contact
        h.frames(2);
    }
    EXPECT_EQ(m.lifes, -2);
}

TEST_F(StompTest, MemberStartingAtZeroOrFewerLivesNeverDies) {
    for (int start : {0, -1}) {
        SCOPED_TRACE(start);
        JumpDamage& m = block<JumpDamage>();
        m.lifes = start;
        pz::EntityRef enemy = m.entityRef();
        engine().awaken(m.entity());
        pz::Entity& hr = hero({0, 1.3f});
        drop(hr);
        ASSERT_TRUE(untilHit(m));
        ASSERT_TRUE(untilHit(m)) << "bounced back down for another hit";
        h.seconds(0.5f);
        EXPECT_TRUE(enemy.alive());
        EXPECT_TRUE(m.spriteRenderer->enabled());
        engine().destroyImmediate(hr);
        engine().destroyImmediate(m.entity());
    }
}

TEST_F(StompTest, TouchingTheEnemysTriggerTakesALifeAndShakesTheCamera) {
    pz::Entity& camE = entity("Camera");
    auto& cam = camE.addComponent<pz::FollowCamera>();
    auto& shake = camE.addComponent<KameraCinamShake>();
    engine().awaken(camE);
    JumpDamage& m = block<JumpDamage>({0, 0}, true);
    m.lifes = 3;
    engine().awaken(m.entity());
    pz::Entity& hr = hero({-1.5f, 0}, 0);
    rb(hr).setVelocity({3, 0});
    ASSERT_TRUE(untilHit(m));
    EXPECT_EQ(m.lifes, 2);
    EXPECT_FLOAT_EQ(shake.startingIntensity, 5);
    EXPECT_FLOAT_EQ(shake.shakeTimerTotal, 0.1f);
    EXPECT_GT(cam.noiseAmplitude, 4);
    EXPECT_EQ(rb(hr).velocity(), (Vec2{3, 0})) << "no bounce from the trigger";
    h.seconds(0.15f);
    EXPECT_FLOAT_EQ(cam.noiseAmplitude, 0);
}

TEST_F(StompTest, HeroBulletHitsTheShootableEnemyAndIsAlwaysDestroyed) {
    JumpDamageKursun& m = block<JumpDamageKursun>();
    m.lifes = 1;
    pz::EntityRef enemy = m.entityRef();
    engine().awaken(m.entity());
    auto bullet = [&](float x) -> pz::EntityRef {
        pz::Entity& b = entity("Shot", {x, 0});
        b.tag = "ninjaKursun";
        body(b, pz::BodyType::Dynamic, 0).startVelocity = {6, 0};
        box(b, {0.2f, 0.2f}, true);
        engine().awaken(b);
        return b.ref();
    };
    pz::EntityRef first = bullet(-1.2f);
    ASSERT_TRUE(untilHit(m));
    h.frames(1);
    EXPECT_FALSE(first.alive());
    EXPECT_FALSE(m.spriteRenderer->enabled());
    pz::EntityRef second = bullet(-0.7f);  // arrives while the enemy is dying
    ASSERT_TRUE(untilHit(m, 0.15f));
    h.frames(1);
    EXPECT_FALSE(second.alive());
    EXPECT_EQ(m.lifes, -1);
    h.seconds(0.2f);
    EXPECT_FALSE(enemy.alive());
}

TEST_F(StompTest, GoldBoxBouncesTheHeroThroughItsTriggerAndStays) {
    for (float force : {0.f, 4.f}) {
        SCOPED_TRACE(force);
        BoxSoruAltin& m = block<BoxSoruAltin>({0, 0}, true);
        m.JumpForce = force;
        pz::EntityRef boxRef = m.entityRef();
        engine().awaken(m.entity());
        pz::Entity& hr = hero({0, -1.3f}, 0);
        rb(hr).setVelocity({1, 4});  // jumping into it from below
        ASSERT_TRUE(untilHit(m));
        EXPECT_EQ(rb(hr).velocity(), (Vec2{0, force}));
        EXPECT_EQ(m.animator->currentState(), "Hit");
        h.seconds(0.3f);
        EXPECT_TRUE(boxRef.alive());
        EXPECT_TRUE(m.spriteRenderer->enabled());
        engine().destroyImmediate(hr);
        engine().destroyImmediate(m.entity());
    }
}

TEST_F(StompTest, BreakableBoxShattersOnceOnTheHerosTouchAndGoesWhenItsPiecesHaveFallen) {
    pz::Entity& e = entity("Crate");
    e.addComponent<pz::SpriteRenderer>();
    box(e, {1, 1}, true);
    pz::Entity& pieces = entity("Pieces", {}, &e);
    auto& ps = pieces.addComponent<pz::ParticleSystem>();
    ps.playOnAwake = false;
    ps.loop = false;
    ps.burstCount = 6;
    ps.startLifetime = {0.3f, 0.6f};
    auto& k = e.addComponent<BoxKirma>();
    pz::EntityRef crate = e.ref();
    engine().awaken(e);
    EXPECT_EQ(k.particle.get(), &ps);

    // Something that is not the hero passes through: nothing happens.
    pz::Entity& rock = entity("Rock", {-1.5f, 0});
    body(rock, pz::BodyType::Dynamic, 0).startVelocity = {4, 0};
    box(rock, {0.3f, 0.3f});
    engine().awaken(rock);
    h.seconds(0.8f);
    EXPECT_TRUE(k.sr->enabled());
    engine().destroyImmediate(rock);

    pz::Entity& hr = hero({-1.5f, 0}, 0);
    rb(hr).setVelocity({4, 0});
    for (int f = 0; f < 60 && k.sr->enabled(); ++f) h.frames(1);
    EXPECT_FALSE(k.sr->enabled());
    EXPECT_FALSE(k.bc->enabled());
    EXPECT_TRUE(ps.isPlaying());
    EXPECT_EQ(sounds(am->BoxVurmaSes), 1);
    h.seconds(0.5f);
    EXPECT_TRUE(crate.alive());
    h.seconds(0.15f);
    EXPECT_FALSE(crate.alive());
}

}  // namespace
