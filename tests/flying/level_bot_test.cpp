// Plays every flying level with a simple controller: it flaps to stay in the middle of the next
// gap and steers toward diamonds it can reach before the next column. Each level must be
// finishable with three stars within a few seeds; without flapping the same bot crashes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>

#include "ads/admob.h"
#include "core/audio_manager.h"
#include "flying/star_display.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/input/input.h"
#include "platform/input/input_recorder.h"
#include "platform/render/camera.h"
#include "platform/render/sprite_renderer.h"
#include "platform/store/prefs.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "progress/menu_tiklama.h"
#include "progress/start_panels.h"
#include "tests/flying/flap_bot.h"
#include "tests/flying/flying_fixture.h"
#include "tests/progress/world_clear_of_banner.h"

using namespace flytest;

namespace {

struct Flight {
    bool finished = false, crashed = false;
    double seconds = 0;
    int fruits = 0;
    int stars = 0;
    int bannerFrames = 0;
};

Flight play(int level, uint64_t seed, float stopFlappingAfter = 1e9f) {
    pz::test::HarnessOptions o;
    o.seed = seed;
    pz::test::Harness h(o);
    WorldIfMissing world{h.engine()};
    FlapBot bot;
    h.engine().addSystem(&bot);
    std::string name = std::to_string(level);
    h.loadScene(name);
    auto& ok = h.get<OyunKontrol>("GameController");
    pz::Entity& gameOver = h.at("Canvas/GameOverPanel");
    pz::Entity& levelEnd = h.at("Canvas/LevelEndPanel");
    Flight r;
    int limit = static_cast<int>((ok.degisimZamanKapiLevel + 40) * 60);
    for (int f = 0; f < limit; ++f) {
        bot.flapping = f / 60.f < stopFlappingAfter;
        h.frames(1);
        // Nothing of the course is ever under the banner.
        pz::test::UnderTheBanner under = pz::test::worldUnderTheBanner(h.engine());
        r.bannerFrames += under.bannerUp;
        if (!under.paths.empty()) {
            ADD_FAILURE() << "level " << level << " at " << f / 60.0 << " s: " << under.paths.front()
                          << " lies under the banner (" << under.paths.size() << " in all)";
            return r;
        }
        if (levelEnd.activeSelf()) r.finished = true;
        if (gameOver.activeSelf()) r.crashed = true;
        if (r.finished || r.crashed) {
            r.seconds = f / 60.0;
            if (r.crashed && std::getenv("PZ_BOT_DEBUG")) {
                pz::Vec2 hp = h.at("Ninja").transform.position();
                std::printf("crash level %d at %.2f: hero %.2f %.2f\n", level, r.seconds, hp.x, hp.y);
                for (auto& e : ok.engeller)
                    if (e.alive())
                        std::printf("  column %.2f %.2f\n", e->transform.position().x, e->transform.position().y);
            }
            break;
        }
    }
    r.fruits = h.get<Ninja>("Ninja").levelFruit;
    r.stars = std::max(0, pz::Prefs::getInt(name) - 1);
    if (r.finished) {
        EXPECT_GE(pz::Prefs::getInt(std::to_string(level + 1)), 1) << "level " << level;
        h.frames(2);
        // The panel shows the run's stars.
        int shown = 0;
        for (int i = 1; i <= 3; ++i) shown += h.at("Canvas/LevelEndPanel/Yildiz" + std::to_string(i)).activeSelf();
        EXPECT_EQ(shown, std::min(r.fruits, 3)) << "level " << level;
    }
    h.engine().removeSystem(&bot);
    pz::Time::timeScale = 1;
    return r;
}

class LevelBot : public ::testing::Test {};

TEST_F(LevelBot, FinishesEveryLevelWithThreeStars) {
    std::printf("level  length(s)  fruits  seed\n");
    for (int level = 1; level <= 21; ++level) {
        Flight best;
        uint64_t seed = 1;
        for (; seed <= 5; ++seed) {
            best = play(level, seed);
            if (best.finished && best.stars == 3) break;
        }
        std::printf("%5d  %9.1f  %6d  %4llu%s\n", level, best.seconds, best.fruits,
                    static_cast<unsigned long long>(seed), best.finished ? "" : "  (crashed)");
        EXPECT_TRUE(best.finished) << "level " << level;
        EXPECT_GT(best.bannerFrames, 60 * 10) << "level " << level << ": the banner was hardly up";
        EXPECT_EQ(best.stars, 3) << "level " << level << ": " << best.fruits << " fruits";
    }
}

TEST_F(LevelBot, CrashesWhenItStopsFlapping) {
    for (int level : {1, 21}) {
        Flight r = play(level, 1, 2.f);
        EXPECT_TRUE(r.crashed) << "level " << level;
        EXPECT_FALSE(r.finished);
        EXPECT_LT(r.seconds, DelayStartScript::kSure + 5) << "level " << level;  // after the countdown
    }
}

}  // namespace

// Re-records the windowed benchmark's run of level 21 (seed 1) from the bot: run with
// --gtest_also_run_disabled_tests after a change to the level or the flying game, when
// `make bench` says the recorded run no longer finishes.
TEST(LevelBotRecording, DISABLED_RecordTheBenchmarkRunOfLevel21) {
    pz::test::HarnessOptions o;
    o.seed = 1;
    pz::test::Harness h(o);
    FlapBot bot;
    h.engine().addSystem(&bot);
    pz::InputRecorder::start(std::string(PZ_TEST_DIR) + "/../../bench/presentation/data/level21.txt");
    h.loadScene("21");
    pz::Entity& levelEnd = h.at("Canvas/LevelEndPanel");
    pz::Entity& gameOver = h.at("Canvas/GameOverPanel");
    for (int f = 0; f < 200 * 60 && !levelEnd.activeSelf() && !gameOver.activeSelf(); ++f) h.frames(1);
    h.seconds(3);  // the end panel stays a moment in the benchmark's run
    pz::InputRecorder::stop();
    h.engine().removeSystem(&bot);
    EXPECT_TRUE(levelEnd.activeSelf()) << "the bot did not finish level 21 with seed 1";
}
