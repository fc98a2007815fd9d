// GEZI played from recorded input scripts, headless: the first areas up to past the second
// checkpoint, and three drownings that bring the interstitial. Screenshots of the run stay in
// the build folder (build/screens/gezi_*.png).

#include <filesystem>

#include "ads/admob.h"
#include "core/running_totals.h"
#include "platform/adservice/ad_service.h"
#include "platform/anim/animator.h"
#include "platform/engine/settings.h"
#include "platform/input/input_recorder.h"
#include "platform/render/renderer.h"
#include "tests/hero/gezi_bot.h"
#include "tests/hero/hero_fixture.h"
#include "tests/support/store_file.h"

namespace herotest {
namespace {

const std::string kData = PZ_TEST_DIR "/data/";

void screenshot(const std::string& name) {
    std::filesystem::create_directories(PZ_BINARY_DIR "/screens");
    if (Renderer* r = Renderer::current()) r->screenshot(PZ_BINARY_DIR "/screens/" + name);
}

test::HarnessOptions geziWith(const std::string& script) {
    test::HarnessOptions o;
    o.scene = "GEZI";
    if (!script.empty()) o.inputScript = kData + script;
    return o;
}

// What the run did, watched frame by frame.
struct Watch {
    float maxX = 0;
    int doubleJumps = 0, waterFrames = 0, shieldIconFrames = 0;
    bool bulletStoppedAtWall = false;
    bool wasDouble = false;
    struct Shot {
        EntityRef e;
        double born;
        float lastX;
    };
    std::vector<Shot> shots;

    void frame(test::Harness& h) {
        Entity* hero = h.engine().findPath("Ninja");
        if (!hero) return;
        Vec2 p = hero->transform.position();
        maxX = std::max(maxX, p.x);
        bool dj = hero->getComponent<Animator>()->GetBool("DoubleJump");
        if (dj && !wasDouble) ++doubleJumps;
        wasDouble = dj;
        if (p.x > 22.2f && p.x < 29 && p.y < 2.5f) ++waterFrames;
        if (h.at("Canvas/Hud/ZirhIcon").activeInHierarchy()) ++shieldIconFrames;
        for (Entity* b : h.engine().findAllWithTag("ninjaKursun")) {
            bool known = false;
            for (auto& s : shots) known = known || s.e.get() == b;
            if (!known) shots.push_back({b->ref(), Time::time, b->transform.position().x});
        }
        for (auto& s : shots) {
            if (Entity* b = s.e.get()) {
                s.lastX = b->transform.position().x;
            } else if (Time::time - s.born < 0.6 && s.lastX > 32 && s.lastX < 33.2f) {
                bulletStoppedAtWall = true;
            }
        }
    }
};

TEST(GeziPlay, TheFirstAreasFromTheStartToPastTheSecondCheckpoint) {
    test::Harness h(geziWith("gezi_first_areas.txt"));
    ASSERT_EQ(h.rt().scenes.activeName(), "GEZI");
    h.frames(2);  // every piece past its first frame
    screenshot("gezi_start.png");
    Watch w;
    bool inWaterShot = false, enemyShot = false;
    for (int i = 0; i < 60 * 75 && w.maxX < 53.5f; ++i) {
        h.frames(1);
        w.frame(h);
        Vec2 p = h.at("Ninja").transform.position();
        if (!inWaterShot && p.x > 24 && p.y < 2.3f) {
            screenshot("gezi_water.png");
            inWaterShot = true;
        }
        if (!enemyShot && p.x > 39.5f) {
            screenshot("gezi_enemy.png");
            enemyShot = true;
        }
    }
    h.seconds(1);
    EXPECT_GT(w.maxX, 53.f) << "did not get past the second checkpoint";
    EXPECT_FLOAT_EQ(Prefs::getFloat("checkPointPositionX"), 52.25f);
    EXPECT_GE(w.doubleJumps, 3);
    EXPECT_GT(w.waterFrames, 60) << "no swim through the pool";
    EXPECT_TRUE(w.bulletStoppedAtWall);
    EXPECT_GT(w.shieldIconFrames, 60);
    EXPECT_EQ(Prefs::getInt("ReklamKayit"), 0) << "the hero died on the way";
    EXPECT_GT(NinjaTotals::altin, 0) << "gold picked up on the way";
    // Three bullets picked up, one fired: the save file holds 2.
    EXPECT_EQ(Ninja1::Ninjakursun, 2);
    EXPECT_EQ(pz::test::readStoreFileInt(h.storePath(), "NinjakursunToplam_KayitDosyasi"), 2);
    EXPECT_TRUE(inWaterShot && enemyShot);
}

TEST(GeziPlay, WithTheCheckpointAssistDrowningReloadsAtTheCheckpointAndTheThirdDeathBringsTheInterstitial) {
    test::Harness h(geziWith("gezi_drown.txt"));
    Settings::set("checkpointRestart", "true");
    int deaths = 0, reloads = 0;
    double diedAt = -1;
    EntityRef hero = h.at("Ninja").ref();
    for (int i = 0; i < 60 * 80 && reloads < 3; ++i) {
        h.frames(1);
        int now = Prefs::getInt("ReklamKayit");
        if (Entity* e = hero.get(); e && e->getComponent<PlayerRepawn>()->oldu && diedAt < 0) {
            diedAt = Time::time;
            ++deaths;
            // Counted at once: 1, 2, then 3 (the start after the third resets it).
            EXPECT_EQ(now, deaths);
        }
        if (!hero.alive()) {
            ++reloads;
            EXPECT_NEAR(Time::time - diedAt, 2.0, 0.05) << "the reload comes 2 s after the death";
            diedAt = -1;
            hero = h.at("Ninja").ref();
            h.frames(1);  // the new hero's first frame
            // With the assist the level starts again at the checkpoint of this visit.
            EXPECT_NEAR(hero->transform.position().x, 20.75f, 0.01f);
            if (reloads < 3) {
                EXPECT_FALSE(AdService::current()->coversScreen());
            }
        }
    }
    ASSERT_EQ(reloads, 3);
    // The restart after the third death shows the interstitial loaded during the earlier runs.
    h.frames(2);
    ASSERT_TRUE(Admob::reklamkontrol);
    EXPECT_TRUE(AdService::current()->coversScreen());
    EXPECT_EQ(Prefs::getInt("ReklamKayit"), 0);
    screenshot("gezi_interstitial.png");
}

TEST(GeziPlay, AVisitFromTheMenuStartsAtTheBeginning) {
    test::Harness h(geziWith(""));
    Entity& hero = h.at("Ninja");
    Vec2 start = hero.transform.position();
    hero.getComponent<PlayerRepawn>()->ReachedCheckPoint(20.75f, 4.6f);
    h.loadScene("LevellerMenu");
    h.loadScene("GEZI");
    EXPECT_EQ(h.at("Ninja").transform.position(), start);
}

// Re-records the scripts above from the bot: run with --gtest_also_run_disabled_tests after a
// change to the map, and look at the screenshots before keeping the new files.
TEST(GeziPlay, DISABLED_RecordTheScripts) {
    for (bool drown : {false, true}) {
        test::Harness h(geziWith(""));
        GeziBot bot;
        bot.drown = drown;
        h.engine().addSystem(&bot);
        InputRecorder::start(kData + (drown ? "gezi_drown.txt" : "gezi_first_areas.txt"));
        int reloadsSeen = 0;
        EntityRef hero = h.at("Ninja").ref();
        for (int i = 0; i < 60 * 80 && !bot.done && reloadsSeen < 3; ++i) {
            h.frames(1);
            if (!hero.alive()) {
                ++reloadsSeen;
                hero = h.at("Ninja").ref();
            }
        }
        InputRecorder::stop();
        h.engine().removeSystem(&bot);
    }
}

}  // namespace
}  // namespace herotest
