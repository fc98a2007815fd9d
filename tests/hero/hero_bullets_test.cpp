// Hero bullets: straight flight, walls that stop them; the flying enemy's bullet launcher.
#include "hero/hero_bullets.h"
#include "tests/hero/hero_fixture.h"

namespace herotest {
namespace {

struct HeroBullets : HeroFixture {};

TEST_F(HeroBullets, ABulletStopsAtAWallEvenWhenMadeInsideIt) {
    spawn(0, 2);
    Entity& wall = box("Duvar", {1.2f, 0.5f}, {0.4f, 1}, "Ground");
    wall.addComponent<NinjaKursunDuvarGecmeme>();
    h.engine().awaken(wall);
    ninja->NinjaFire();
    h.frames(1);
    ASSERT_EQ(bulletsAlive(), 1);
    Entity* b = h.engine().findWithTag("ninjaKursun");
    EntityRef ref = b->ref();
    ASSERT_TRUE(until([&] { return !ref.alive(); }, 0.6f)) << "the bullet passed the wall";
    EXPECT_TRUE(wall.activeSelf());

    // Made overlapping the wall: gone at the first overlap reported.
    wall.transform.setPosition(hero->findPath("Namlu")->transform.position());
    h.frames(1);
    ninja->NinjaFire();
    Entity* c = h.engine().findWithTag("ninjaKursun");
    ASSERT_NE(c, nullptr);
    EntityRef cref = c->ref();
    h.frames(2);
    EXPECT_FALSE(cref.alive());
}

struct Yon : Component, DusmanYonu {
    Vec2 yon;
    Vec2 getYon() override { return yon; }
};

TEST(KursunKontrol, EveryEnemyBulletTakesTheFirstFlyingEnemysDirection) {
    test::Harness h;
    auto enemy = [&](const char* name, Vec2 dir) {
        Entity& e = h.engine().createEntity(name);
        e.tag = "dusmanHava";
        e.addComponent<Yon>().yon = dir;
        h.engine().awaken(e);
    };
    enemy("Birinci", {1, 0});
    enemy("Ikinci", {-1, 0});
    std::vector<Rigidbody2D*> bullets;
    for (float y : {2.f, 4.f}) {
        Entity& b = h.engine().createEntity("Kursun");
        b.tag = "kursun";
        b.transform.setPosition({0, y});
        auto& rb = b.addComponent<Rigidbody2D>();
        rb.gravityScale = 0;
        b.addComponent<BoxCollider2D>().isTrigger = true;
        b.addComponent<kursunKontrol>();
        h.engine().awaken(b);
        bullets.push_back(&rb);
    }
    h.frames(3);
    for (Rigidbody2D* rb : bullets) {
        // One ordinary force of 150 on a body of mass 1 for one step: 3 units per second.
        EXPECT_NEAR(rb->velocity().x, 150 * Time::fixedDeltaTime, 1e-3);
        EXPECT_NEAR(rb->velocity().y, 0, 1e-4);
    }
}

}  // namespace
}  // namespace herotest
