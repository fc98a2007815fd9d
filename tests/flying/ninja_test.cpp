// The flying hero on code-built scenes (the scene is named like a level so progress keys work).
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>

#include "ads/admob.h"
#include "core/save_keys.h"
#include "platform/adservice/ad_service.h"
#include "platform/input/input.h"
#include "platform/store/prefs.h"
#include "platform/ui/text.h"
#include "tests/flying/flying_fixture.h"

using namespace flytest;
using pz::Prefs;

namespace {

pz::test::HarnessOptions levelAssets() {
    pz::test::HarnessOptions o;
    o.assetsDir = PZ_TEST_DIR "/data/assets";
    return o;
}

/// Presses a key during the next frame, after the input poll.
struct KeyPress : pz::System {
    std::string key;
    bool armed = false;
    void beginFrame() override {
        if (armed) pz::Input::tapKey(key);
        armed = false;
    }
};

class NinjaTest : public ::testing::Test {
  protected:
    pz::test::Harness h{levelAssets()};
    WorldIfMissing world{h.engine()};
    Course course;
    OyunKontrol* ok = nullptr;
    Ninja* ninja = nullptr;
    pz::Entity* gameOver = nullptr;
    pz::Entity* levelEnd = nullptr;

    /// Loads the empty level scene `level` and builds a stopped-timer course and a hero in it.
    void start(const std::string& level = "4") {
        h.loadScene(level);
        ok = &course.build(
            [](OyunKontrol& k) { k.degisimZamanKolon = k.degisimZamanElmasLevel = k.degisimZamanKapiLevel = 1000; });
        gameOver = &panel("GameOverPanel");
        levelEnd = &panel("LevelEndPanel");
        auto& hero = pz::Engine::get().createEntity("Ninja");
        hero.tag = "Player";
        auto& rb = hero.addComponent<pz::Rigidbody2D>();
        rb.mass = 0.5f;
        rb.gravityScale = 0;
        rb.freezeRotation = true;
        hero.addComponent<pz::BoxCollider2D>().size = {0.5f, 0.5f};
        ninja = &hero.addComponent<Ninja>();
        ninja->toplamAltin = &text("AltinText");
        ninja->toplamFruit = &text("FruitText");
        ninja->levelEkranAltiin = &text("LevelAltinText");
        ninja->oyunSonuAltinText = &text("SonAltinText");
        ninja->oyunSonuFruitText = &text("SonFruitText");
        ninja->LevelSonuHighAltinText = &text("HighText");
        setPanels(*ninja);
        pz::Engine::get().awaken(hero);
        h.frames(1);
    }
    pz::Entity& panel(const char* name) {
        auto& e = pz::Engine::get().createEntity(name);
        e.setActive(false);
        return e;
    }
    pz::Text& text(const char* name) {
        auto& e = pz::Engine::get().createEntity(name);
        return e.addComponent<pz::Text>();
    }
    /// The panels are private, scene-set fields: set them as a scene file would.
    void setPanels(Ninja& n) {
        const pz::ComponentType* t = pz::Registry::get().find("Ninja");
        pz::ReadContext ctx;
        t->field("GameOverPanel")->read(n, "GameOverPanel", ctx);
        t->field("oyunSonuPanel")->read(n, "LevelEndPanel", ctx);
        ctx.resolveAll();
    }
    /// A piece with this tag and a trigger box, away from the hero unless placed on it; the
    /// tests touch the hero with it by calling the trigger hook.
    pz::Collider2D& piece(const char* tag, pz::Vec2 at = {50, 50}) {
        auto& e = pz::Engine::get().createEntity(std::string("piece ") + tag);
        e.tag = tag;
        e.transform.setPosition(at);
        auto& c = e.addComponent<pz::BoxCollider2D>();
        c.isTrigger = true;
        pz::Engine::get().awaken(e);
        return c;
    }
    void touch(const char* tag, int times = 1) {
        auto& c = piece(tag);
        for (int i = 0; i < times; ++i) ninja->onTriggerBegin(c);
    }
    void finishWithFruits(int fruits) {
        for (int i = 0; i < fruits; ++i) touch("Fruit");
        touch("levelbitsin");
        h.frames(1);
    }
    void TearDown() override { pz::Time::timeScale = 1; }
};

TEST_F(NinjaTest, LoadsTotalsAndCounterBeforeTheFirstFrame) {
    keys::AltinToplam.set(7);
    keys::FruitToplam.set(3);
    keys::LevelBitirme.set(2);
    keys::ReklamKayit.set(1);
    pz::Time::timeScale = 0.5f;
    start();
    EXPECT_EQ(Ninja::altin, 7);
    EXPECT_EQ(NinjaTotals::fruit, 3);
    EXPECT_EQ(Ninja::LevelBitirme, 2);
    EXPECT_EQ(ninja->reklamSayaci, 1);
    EXPECT_TRUE(h.logged("ReklamKayit:1"));
    EXPECT_EQ(pz::Time::timeScale, 0.5f);  // the start leaves time alone
    h.frames(1);
    EXPECT_EQ(h.get<pz::Text>("AltinText").text, "7");
    EXPECT_EQ(h.get<pz::Text>("FruitText").text, "3");
    EXPECT_EQ(h.get<pz::Text>("LevelAltinText").text, "0");
    EXPECT_EQ(ninja->oyunKontrol.get(), ok);
}

TEST_F(NinjaTest, PickupsRaiseTotalsAndWriteThrough) {
    keys::AltinToplam.set(10);
    start();
    touch("Fruit");
    EXPECT_EQ(Ninja::fruit, 1);
    EXPECT_EQ(ninja->levelFruit, 1);
    EXPECT_EQ(keys::FruitToplam.get(), 1);
    EXPECT_EQ(keys::LevelSonuAltiin.get(), 1);

    // The same gold piece comes round again with the pool: it counts each time and stays.
    auto& gold = piece("Altin");
    ninja->onTriggerBegin(gold);
    ninja->onTriggerBegin(gold);
    h.frames(1);
    EXPECT_EQ(Ninja::altin, 12);
    EXPECT_EQ(ninja->levelAltiin, 2);
    EXPECT_EQ(keys::AltinToplam.get(), 12);
    EXPECT_TRUE(gold.entityRef().alive());
    EXPECT_EQ(h.get<pz::Text>("LevelAltinText").text, "2");
}

TEST_F(NinjaTest, OverlapInThePhysicsWorldPicksUpAndDestroysTheFruit) {
    start();
    pz::EntityRef fruit = &piece("Fruit", ninja->transform().position()).entity();
    h.frames(3);
    EXPECT_FALSE(fruit.alive());
    EXPECT_EQ(ninja->levelFruit, 1);
}

struct FinishCase {
    int before, nextBefore, fruits, after, nextAfter;
};

class NinjaFinishTest : public NinjaTest, public ::testing::WithParamInterface<FinishCase> {};

TEST_P(NinjaFinishTest, StarsByFruitNeverLowerAndTheNextLevelOpens) {
    FinishCase c = GetParam();
    Prefs::setInt("4", c.before);
    Prefs::setInt("5", c.nextBefore);
    start("4");
    finishWithFruits(c.fruits);
    EXPECT_EQ(Prefs::getInt("4"), c.after);
    EXPECT_EQ(Prefs::getInt("5"), c.nextAfter);
}

INSTANTIATE_TEST_SUITE_P(Table, NinjaFinishTest,
                         ::testing::Values(FinishCase{0, 0, 3, 4, 1},  // three fruits: three stars
                                           FinishCase{4, 1, 1, 4, 1},  // a later one-fruit run keeps 4
                                           FinishCase{1, 0, 0, 1, 1},  // no fruit: unlock, no star
                                           FinishCase{1, 0, 1, 2, 1}, FinishCase{2, 0, 2, 3, 1},
                                           FinishCase{3, 0, 2, 3, 1},    // two fruits on a two-star level
                                           FinishCase{0, 3, 5, 4, 3}));  // an open next level stays

TEST_F(NinjaTest, ThreeFruitsInLevel4ThenALaterOneFruitRun) {
    start("4");
    finishWithFruits(3);
    EXPECT_EQ(Prefs::getInt("5"), 1);
    EXPECT_EQ(Prefs::getInt("4"), 4);
    pz::Time::timeScale = 1;
    course = Course{};
    start("4");
    finishWithFruits(1);
    EXPECT_EQ(Prefs::getInt("4"), 4);
    EXPECT_EQ(keys::LevelBitirme.get(), 2);
}

TEST_F(NinjaTest, FinishStopsTimeAndTheCourseAndShowsTheLevelEndPanel) {
    keys::AltinToplam.set(40);
    keys::FruitToplam.set(9);
    keys::LevelBitirme.set(5);
    start("7");
    finishWithFruits(0);
    EXPECT_EQ(pz::Time::timeScale, 0);
    EXPECT_EQ(Ninja::LevelBitirme, 6);
    EXPECT_EQ(keys::LevelBitirme.get(), 6);
    EXPECT_FALSE(ninja->oyunbitti);
    EXPECT_FALSE(ok->oyunBitti);
    EXPECT_TRUE(levelEnd->activeSelf());
    EXPECT_FALSE(gameOver->activeSelf());
    EXPECT_EQ(h.get<pz::Text>("SonAltinText").text, "40");
    EXPECT_EQ(h.get<pz::Text>("SonFruitText").text, "9");
    EXPECT_EQ(h.get<pz::Text>("HighText").text, "0");
    EXPECT_EQ(Prefs::getInt("8"), 1);
    EXPECT_TRUE(h.logged("LevelCompletion\", score 6") || h.logged("submit LevelCompletion 6"));
    // The contact shape is off: nothing else happens in this run.
    EXPECT_FALSE(ninja->getComponent<pz::BoxCollider2D>()->enabled());
    touch("Enemy");
    touch("Fruit");
    EXPECT_FALSE(gameOver->activeSelf());
    EXPECT_EQ(ninja->levelFruit, 0);
}

TEST_F(NinjaTest, CrashStopsTheCourseButNotTime) {
    start();
    pz::Vec2 before = ninja->transform().position();
    ninja->getComponent<pz::Rigidbody2D>()->gravityScale = 1;
    touch("Enemy");
    EXPECT_EQ(pz::Time::timeScale, 1);
    EXPECT_FALSE(ok->oyunBitti);
    EXPECT_TRUE(gameOver->activeSelf());
    EXPECT_FALSE(levelEnd->activeSelf());
    EXPECT_EQ(keys::ReklamKayit.get(), 1);
    h.seconds(0.5f);
    EXPECT_LT(ninja->transform().position().y, before.y - 0.5f);  // still falling
    touch("levelbitsin");
    EXPECT_FALSE(levelEnd->activeSelf());
    EXPECT_EQ(Ninja::LevelBitirme, 0);
}

TEST_F(NinjaTest, EveryThirdCrashBringsTheInterstitialAtTheNextStart) {
    // The gameplay ad manager lives on across loads; give its interstitial time to fill.
    auto& ads = pz::Engine::get().createEntity("Admob");
    ads.addComponent<Admob>();
    pz::Engine::get().awaken(ads);
    h.frames(1);
    for (int crash = 1; crash <= 3; ++crash) {
        course = Course{};
        start();
        touch("Enemy");
        EXPECT_EQ(keys::ReklamKayit.get(), crash);
        h.seconds(1);
    }
    ASSERT_TRUE(Admob::reklamkontrol);
    ASSERT_TRUE(Admob::reklamkontrol->adInterstitial && Admob::reklamkontrol->adInterstitial->isLoaded());
    course = Course{};
    pz::Log::clear();
    start();
    EXPECT_TRUE(h.logged("ReklamKayit:3"));
    EXPECT_TRUE(Admob::reklamkontrol->adInterstitial->isShowing() || pz::AdService::current()->coversScreen());
    EXPECT_EQ(ninja->reklamSayaci, 0);
    EXPECT_EQ(keys::ReklamKayit.get(), 0);
}

TEST_F(NinjaTest, CounterAtThreeResetsAlsoWithNoAdManager) {
    keys::ReklamKayit.set(4);
    start();
    EXPECT_TRUE(h.logged("ReklamKayit:4"));
    EXPECT_EQ(keys::ReklamKayit.get(), 0);
}

TEST_F(NinjaTest, CheatAddsAndStoresBothTotals) {
    keys::AltinToplam.set(5);
    keys::FruitToplam.set(2);
    start();
    ninja->HileAltinFruitAl();
    EXPECT_EQ(Ninja::altin, 305);
    EXPECT_EQ(Ninja::fruit, 17);
    EXPECT_EQ(keys::AltinToplam.get(), 305);
    EXPECT_EQ(keys::FruitToplam.get(), 17);
    EXPECT_EQ(h.get<pz::Text>("AltinText").text, "305");
    EXPECT_EQ(h.get<pz::Text>("FruitText").text, "17");
}

TEST_F(NinjaTest, FlapIsVelocityZeroPlusOneForceAndTheHeroTilts) {
    start();
    auto* rb = ninja->getComponent<pz::Rigidbody2D>();
    rb->setVelocity({3, -4});
    ninja->Jump();
    h.engine().physicsSteps(1);
    // Δv = F / m × step = 100 / 0.5 × 0.02
    EXPECT_NEAR(rb->velocity().x, 0, 1e-4f);
    EXPECT_NEAR(rb->velocity().y, 4, 1e-3f);
    h.frames(1);
    EXPECT_FLOAT_EQ(ninja->transform().rotation(), 10);
    rb->setVelocity({0, -1});
    h.frames(1);
    EXPECT_FLOAT_EQ(ninja->transform().rotation(), -10);
    rb->setVelocity({0, 0});
    h.frames(1);
    EXPECT_FLOAT_EQ(ninja->transform().rotation(), -10);
}

TEST_F(NinjaTest, SpaceFlapsAlsoAfterACrash) {
    start();
    KeyPress press;
    press.key = "space";
    h.engine().addSystem(&press);
    touch("Enemy");
    auto* rb = ninja->getComponent<pz::Rigidbody2D>();
    rb->setVelocity({0, -3});
    press.armed = true;
    h.frames(1);
    h.frames(1);
    EXPECT_GT(rb->velocity().y, 3.5f);
    h.engine().removeSystem(&press);
}

TEST_F(NinjaTest, TheGamepadsAFlapsAsSpaceDoes) {
    start();
    KeyPress press;
    press.key = "pad a";
    h.engine().addSystem(&press);
    auto* rb = ninja->getComponent<pz::Rigidbody2D>();
    rb->setVelocity({0, -3});
    press.armed = true;
    h.frames(2);
    EXPECT_GT(rb->velocity().y, 3.5f);
    h.engine().removeSystem(&press);
}

TEST_F(NinjaTest, FinishInASceneThatIsNotANumberedLevelSkipsProgress) {
    start("GEZI");
    finishWithFruits(3);
    EXPECT_EQ(pz::Time::timeScale, 0);
    EXPECT_TRUE(levelEnd->activeSelf());
    EXPECT_TRUE(h.logged("is not a numbered level"));
    EXPECT_FALSE(Prefs::hasKey("GEZI"));
}

}  // namespace

namespace {

// Near either end of int every pickup, the cheat and a finish saturate: 2^31-1 stays, and a
// stored -2^31 rises from there instead of tripping an overflow.
TEST_F(NinjaTest, TotalsAtTheEndsOfIntNeverWrap) {
    const long long top = std::numeric_limits<int>::max(), bottom = std::numeric_limits<int>::min();
    for (const int from : {int(top - 1), int(bottom)}) {
        SCOPED_TRACE(from);
        for (const keys::IntKey* k : {&keys::AltinToplam, &keys::FruitToplam, &keys::LevelBitirme}) k->set(from);
        start();
        touch("Altin", 2);
        touch("Fruit", 2);
        ninja->HileAltinFruitAl();
        touch("levelbitsin");
        const auto held = [&](long long step) { return int(std::clamp(from + step, bottom, top)); };
        EXPECT_EQ(keys::AltinToplam.get(), held(2 + 300));
        EXPECT_EQ(keys::FruitToplam.get(), held(2 + 15));
        EXPECT_EQ(keys::LevelBitirme.get(), held(1));
        EXPECT_EQ(Ninja::altin, held(2 + 300));
        pz::Time::timeScale = 1;
    }
}

}  // namespace
