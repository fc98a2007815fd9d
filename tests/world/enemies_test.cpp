// The walking, flying and shooting enemies, with a stand-in hero.
#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/layers.h"
#include "platform/engine/time.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"
#include "tests/world/world_fixture.h"
#include "world/patrol_enemies.h"
#include "world/plant_enemy.h"

using namespace worldtest;

namespace {

class EnemyTest : public WorldTest {
  protected:
    AIBasic& walker(Vec2 at, std::vector<pz::Entity*> spots, float speed) {
        pz::Entity& e = entity("Walker", at);
        e.addComponent<pz::SpriteRenderer>();
        auto& ai = e.addComponent<AIBasic>();
        ai.animator = &animator(e);
        ai.spriteRenderer = e.getComponent<pz::SpriteRenderer>();
        ai.speed = speed;
        for (auto* s : spots) ai.moveSpots.push_back(s);
        engine().awaken(e);
        return ai;
    }
};

TEST_F(EnemyTest, WalkerLoopsItsWaypointsAndPausesAtEach) {
    pz::Entity& a = point("A", {0, 0});
    pz::Entity& b = point("B", {1, 0});
    pz::Entity& c = point("C", {1, 1});
    AIBasic& ai = walker({0, 0}, {&a, &b, &c}, 2);

    // Which waypoint it heads for, each time that changes, and how long it stood at B.
    std::vector<int> order{ai.i};
    float atB = 0;
    for (int f = 0; f < 60 * 8; ++f) {
        h.frames(1);
        if (ai.i != order.back()) order.push_back(ai.i);
        if (pz::Vec2::distance(ai.transform().position(), b.transform.position()) < 0.01f && order.size() <= 3)
            atB += pz::Time::deltaTime;
    }
    ASSERT_GE(order.size(), 6u);
    EXPECT_EQ(std::vector<int>(order.begin(), order.begin() + 6), (std::vector<int>{0, 1, 2, 0, 1, 2}));
    // The pause is startWaitTime plus about a frame.
    EXPECT_NEAR(atB, 1.0f, 0.05f);
}

TEST_F(EnemyTest, WalkerFacesTheWayItWalkedAndIdlesWhenStill) {
    pz::Entity& left = point("L", {-1, 0});
    pz::Entity& right = point("R", {1, 0});
    AIBasic& ai = walker({0, 0}, {&left, &right}, 1);
    ai.startWaitTime = 1.5f;
    auto& sr = *ai.spriteRenderer;
    auto& anim = *ai.animator;

    h.seconds(0.8f);  // walking left
    EXPECT_FALSE(sr.flipX);
    EXPECT_FALSE(anim.GetBool("Idle"));
    h.seconds(1.2f);  // standing at L for more than half a second
    EXPECT_TRUE(anim.GetBool("Idle"));
    EXPECT_FALSE(sr.flipX) << "standing still leaves the flip as it was";
    h.seconds(1.3f);  // on its way right
    EXPECT_TRUE(sr.flipX);
    EXPECT_FALSE(anim.GetBool("Idle"));
}

TEST_F(EnemyTest, WalkerWithoutWaypointsStandsStill) {
    AIBasic& ai = walker({2, 3}, {}, 1);
    h.seconds(0.5f);
    EXPECT_EQ(ai.transform().position(), (Vec2{2, 3}));
    EXPECT_TRUE(h.logged("has no waypoint"));
}

class FlyerTest : public EnemyTest {
  protected:
    const pz::Sprite front, back;
    std::unique_ptr<pz::Template> bullet = itemTemplate("EnemyBullet", "kursun");

    /// A flyer with its patrol points as children, on the "Enemy" layer.
    DusmanHavaKontrol& flyer(Vec2 at, std::vector<Vec2> points) {
        pz::Entity& e = entity("Flyer", at);
        e.tag = "dusmanHava";
        e.layer = pz::Layers::index("Enemy");
        e.addComponent<pz::SpriteRenderer>();
        auto& d = e.addComponent<DusmanHavaKontrol>();
        d.onTaraf = &front;
        d.arkaTaraf = &back;
        d.kursun = ref(*bullet);
        for (size_t k = 0; k < points.size(); ++k) entity("P" + std::to_string(k), points[k], &e);
        engine().awaken(e);
        return d;
    }
    pz::Entity& playerOnLayer(Vec2 at) {
        pz::Entity& p = hero(at, 0);
        p.layer = pz::Layers::index("Player");
        return p;
    }
    pz::Entity& wall(Vec2 at) {
        pz::Entity& w = entity("Wall", at);
        w.layer = pz::Layers::index("Ground");
        box(w, {0.5f, 4});
        engine().awaken(w);
        return w;
    }
};

TEST_F(FlyerTest, PingPongsAlongItsPointsWhichStayInPlace) {
    DusmanHavaKontrol& d = flyer({0, 0}, {{0, 0}, {1, 0}, {2, 0}});
    h.frames(1);
    ASSERT_EQ(d.gidilecekNoktalar.size(), 3u);
    EXPECT_TRUE(d.entity().children().empty());
    std::vector<int> order{d.aradakiMesafeSayaci};
    for (int f = 0; f < 60 * 20; ++f) {
        h.frames(1);
        if (d.aradakiMesafeSayaci != order.back()) order.push_back(d.aradakiMesafeSayaci);
    }
    ASSERT_GE(order.size(), 6u);
    EXPECT_EQ(std::vector<int>(order.begin(), order.begin() + 6), (std::vector<int>{0, 1, 2, 1, 0, 1}));
    EXPECT_EQ(d.gidilecekNoktalar[2]->transform.position(), (Vec2{2, 0}));
}

TEST_F(FlyerTest, SightDecidesSpeedSpriteAndFire) {
    struct Case {
        const char* name;
        bool withWall;
        const char* mask;
        bool seen;
    } cases[] = {
        {"clear view", false, "Default,Ground,Player", true},
        {"wall in the way", true, "Default,Ground,Player", false},
        {"ray hits nothing", false, "Ground", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine().clearScene();
        pz::Entity& p = playerOnLayer({6, 0});
        if (c.withWall) wall({3, 0});
        DusmanHavaKontrol& d = flyer({0, 0}, {{0, 3}, {0, -3}});
        d.layermask = c.mask;
        h.frames(2);
        EXPECT_FLOAT_EQ(d.hiz, c.seen ? 1.5f : 0.3f);
        EXPECT_EQ(d.spriteRenderer->sprite, c.seen ? &front : &back);
        Vec2 yon = d.getYon();
        EXPECT_NEAR(yon.length(), 1, 1e-4);
        EXPECT_GT(yon.x, 0.9f);

        // 5 s in sight: a shot every 0.9 to 1.0 s.
        h.seconds(5);
        int shots = countNamed("EnemyBullet");
        EXPECT_EQ(shots, c.seen ? 5 : 0);
        (void)p;
    }
}

TEST_F(FlyerTest, FewerThanTwoPointsStaysPut) {
    DusmanHavaKontrol& d = flyer({1, 1}, {{4, 4}});
    h.seconds(1);
    EXPECT_EQ(d.transform().position(), (Vec2{1, 1}));
    EXPECT_TRUE(h.logged("needs at least two points"));
}

TEST_F(EnemyTest, PlantAttacksOnItsBeatAndItsBulletFliesSixUnitsInThreeSeconds) {
    std::unique_ptr<pz::Template> seed = itemTemplate("PlantBullet", "kursun");
    seed->root["components"] = pz::json::array({{{"type", "BulletPlant"}}});
    pz::Entity& e = entity("Plant", {0, 0});
    auto& plant = e.addComponent<PlantEnemy>();
    plant.animator = &animator(e, "anim/plant_shooter.json");
    plant.bulletTemplate = ref(*seed);
    pz::Entity& spawn = entity("Spawn", {0.5f, 0.2f}, &e);
    plant.launhSpawnPoint = &spawn;
    engine().awaken(e);

    h.seconds(2.95f);
    EXPECT_NE(plant.animator->currentState(), "Attack");
    h.seconds(0.1f);
    EXPECT_EQ(plant.animator->currentState(), "Attack");
    EXPECT_EQ(countNamed("PlantBullet"), 0) << "the bullet leaves half a second into the attack";
    h.seconds(0.5f);
    ASSERT_EQ(countNamed("PlantBullet"), 1);
    pz::EntityRef b = engine().find("PlantBullet");
    h.seconds(2.9f);
    ASSERT_TRUE(b.alive());
    EXPECT_NEAR(b->transform.position().x - 0.5f, 5.8f, 0.1f);
    EXPECT_NEAR(b->transform.position().y, 0.2f, 1e-4);
    h.seconds(0.2f);
    EXPECT_FALSE(b.alive());
}

TEST_F(EnemyTest, PlantBulletFliesAlongItsOwnRotatedAxis) {
    struct Case {
        float rotation;
        bool left;
        Vec2 heading;
    } cases[] = {{0, false, {1, 0}}, {0, true, {-1, 0}}, {90, false, {0, 1}}, {90, true, {0, -1}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rotation << (c.left ? " left" : " right"));
        pz::Entity& e = entity("Bullet", {0, 0});
        e.transform.setRotation(c.rotation);
        auto& b = e.addComponent<BulletPlant>();
        b.left = c.left;
        engine().awaken(e);
        h.seconds(1);
        Vec2 p = e.transform.position();
        EXPECT_NEAR(p.x, 2 * c.heading.x, 0.05f);
        EXPECT_NEAR(p.y, 2 * c.heading.y, 0.05f);
        engine().destroy(e);
        h.frames(1);
    }
}

}  // namespace
