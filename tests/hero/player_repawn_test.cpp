// Damage, death and respawn: the shield, lives, the death count, the ground sensor, the level
// time, water.
#include "ads/admob.h"
#include "hero/level_hazards.h"
#include "platform/anim/animator.h"
#include "platform/physics/collider2d.h"
#include "tests/hero/hero_fixture.h"

namespace herotest {
namespace {

struct Repawn : HeroFixture {
    Color tint() { return hero->getComponent<SpriteRenderer>()->color; }
    /// An enemy bullet where the hero stands.
    EntityRef enemyBullet() {
        Entity& b = box("DusmanKursun", pos(), {0.2f, 0.2f}, "kursun", true);
        h.engine().awaken(b);
        return b.ref();
    }
    /// A harmful solid just right of the hero, walked into.
    void walkIntoSpikes() {
        Entity& s = box("Diken", pos() + Vec2{0.6f, 0}, {0.3f, 0.8f});
        s.addComponent<DamageObject>();
        h.engine().awaken(s);
        VirtualInput::setAxis("Horizontal", 1);
        h.seconds(0.5f);
        VirtualInput::setAxis("Horizontal", 0);
    }
};

TEST_F(Repawn, TheShieldDecidesWhatAHitCosts) {
    struct Case {
        const char* name;
        bool shield;
        bool bullet;  // else a damaging object
        Color tint;
        int can;
        bool dies;
    };
    const Case cases[] = {
        {"bullet, shield up", true, true, {0, 1, 0, 1}, 10, false},
        {"object, shield up", true, false, {1, 0, 0, 1}, 10, false},
        {"bullet, no shield", false, true, {1, 0, 0, 1}, 9, false},
        {"object, no shield", false, false, {1, 1, 1, 1}, 10, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        h.engine().clearScene();
        spawn();
        repawn->immortal = c.shield;
        int deaths = Prefs::getInt("ReklamKayit");
        EntityRef b;
        if (c.bullet) {
            b = enemyBullet();
            h.frames(2);
            EXPECT_FALSE(b.alive()) << "the bullet is used up";
        } else {
            walkIntoSpikes();
            repawn->SpriteDuzelt();  // the red of the spikes fades; what stays is what counts
            if (c.shield) {
                repawn->PlayerDamaged();
            }
        }
        if (!c.dies) {
            EXPECT_EQ(tint(), c.tint);
        }
        EXPECT_EQ(repawn->can, c.can);
        EXPECT_EQ(repawn->oldu, c.dies);
        EXPECT_EQ(Prefs::getInt("ReklamKayit"), deaths + (c.dies ? 1 : 0));
        EXPECT_EQ(repawn->immortal, c.shield) << "a hit never uses the shield up";
        h.seconds(0.6f);
        if (!c.dies) {
            EXPECT_EQ(tint(), (Color{1, 1, 1, 1}));
        }
    }
}

TEST_F(Repawn, TenBulletsTakeEveryLifeShowingEachAndTheLastOneKills) {
    spawn();
    for (int left = 9; left >= 0; --left) {
        enemyBullet();
        h.frames(2);
        EXPECT_EQ(canText->text, std::to_string(left));
        EXPECT_EQ(repawn->oldu, left == 0);
    }
    EXPECT_FALSE(hero->getComponent<BoxCollider2D>()->enabled());
    EXPECT_EQ(Prefs::getInt("ReklamKayit"), 1);
}

TEST_F(Repawn, DeathsCountButATimeOutDoesNot) {
    Prefs::setInt("ReklamKayit", 1);
    spawn();
    repawn->ZamanBitinceOlmeAnim();
    EXPECT_EQ(Prefs::getInt("ReklamKayit"), 1);
    EXPECT_TRUE(hero->getComponent<BoxCollider2D>()->enabled()) << "a time-out keeps the collider";
    EXPECT_TRUE(hero->getComponent<Animator>()->isInState("Hit"));
    repawn->oldu = false;
    repawn->OlmeAnim();
    repawn->OlmeAnim();  // the same death reported twice
    EXPECT_EQ(Prefs::getInt("ReklamKayit"), 2);
    EXPECT_FALSE(hero->getComponent<BoxCollider2D>()->enabled());
}

TEST_F(Repawn, TheLevelTimeStaysAt233) {
    spawn();
    Text& zaman = h.engine().createEntity("Zaman").addComponent<Text>();
    repawn->zamanSayac = Ref<Text>(&zaman);
    repawn->onStart();
    h.seconds(240);
    EXPECT_EQ(zaman.text, "233");
    EXPECT_EQ(repawn->zaman, 233);
    EXPECT_FALSE(repawn->oldu);
}

// The count-down is kept as a choice a scene may make; no shipped scene makes it
// (Gezi.NoShippedSceneCountsTheLevelTimeDown).
TEST_F(Repawn, ASceneThatTurnsTheCountDownOnCountsDownAndRunningOutKillsWithoutCounting) {
    spawn();
    Text& zaman = h.engine().createEntity("Zaman").addComponent<Text>();
    repawn->zamanSayac = Ref<Text>(&zaman);
    repawn->zamanSayiyor = true;
    h.seconds(3.05f);
    EXPECT_EQ(zaman.text, "230");
    repawn->zaman = 2;
    h.seconds(2.1f);
    EXPECT_EQ(zaman.text, "0");
    EXPECT_TRUE(repawn->oldu);
    EXPECT_EQ(Prefs::getInt("ReklamKayit"), 0);
}

TEST_F(Repawn, TheThirdDeathBringsTheInterstitialAtTheNextStart) {
    // No ad manager alive: nothing can show, so the count is kept for a start that has one.
    Prefs::setInt("ReklamKayit", 3);
    spawn();
    EXPECT_TRUE(h.logged("ReklamKayit:3"));
    EXPECT_EQ(Prefs::getInt("ReklamKayit"), 3);
    h.engine().clearScene();
    instantiate(Templates::get("FlyingAdmob"), {0, 0});
    h.frames(1);
    ASSERT_TRUE(Admob::reklamkontrol);
    spawn();
    EXPECT_EQ(repawn->reklamSayaci, 0);
    EXPECT_EQ(Prefs::getInt("ReklamKayit"), 0);
}

TEST_F(Repawn, LeavingOneOfTwoGroundPiecesKeepsTheHeroGrounded) {
    spawn();
    ASSERT_TRUE(CheckGround::isGrounded);
    Entity& second = box("Ikinci", pos() + Vec2{0, -0.4f}, {1, 0.2f}, "Ground", true);
    h.engine().awaken(second);
    h.frames(2);
    h.engine().destroy(second);
    h.frames(2);
    EXPECT_TRUE(CheckGround::isGrounded) << "still on the floor";
    hero->getComponent<Rigidbody2D>()->moveTo({0, 3});
    h.frames(2);
    EXPECT_FALSE(CheckGround::isGrounded);
}

TEST_F(Repawn, AShieldPickupLastsElevenSecondsAndShowsItsIcon) {
    spawn();
    Entity& icon = h.engine().createEntity("ZirhIcon");
    icon.setActive(false);
    repawn->ZırhImage = icon.ref();
    EntityRef pickup = [&] {
        Entity& p = box("Zirh", pos(), {0.3f, 0.3f}, "ZırhAlma", true);
        h.engine().awaken(p);
        return p.ref();
    }();
    h.frames(2);
    EXPECT_TRUE(repawn->immortal);
    EXPECT_TRUE(icon.activeSelf());
    EXPECT_EQ(repawn->Alindi, 1);
    EXPECT_FALSE(pickup.alive());
    h.seconds(10.8f);
    EXPECT_TRUE(repawn->immortal);
    h.seconds(0.4f);
    EXPECT_FALSE(repawn->immortal);
    EXPECT_FALSE(icon.activeSelf());

    // With ZırhVar the pickup stays and the icon is hidden.
    repawn->ZırhVar = true;
    icon.setActive(true);
    Entity& p2 = box("Zirh2", pos(), {0.3f, 0.3f}, "ZırhAlma", true);
    h.engine().awaken(p2);
    h.frames(2);
    EXPECT_TRUE(repawn->immortal);
    EXPECT_FALSE(icon.activeSelf());
    EXPECT_TRUE(p2.ref().alive());
}

TEST_F(Repawn, WaterKillsThroughTheShield) {
    spawn();
    repawn->immortal = true;
    Entity& su = box("Su", pos(), {2, 2}, "Untagged", true);
    su.addComponent<DamageSu>();
    h.engine().awaken(su);
    h.frames(2);
    EXPECT_TRUE(repawn->oldu);
    EXPECT_EQ(Prefs::getInt("ReklamKayit"), 1);
}

}  // namespace
}  // namespace herotest
