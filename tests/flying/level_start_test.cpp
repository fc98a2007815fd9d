// The start of every flying level as the real binary plays it, read from the scene dump: a tap
// during the countdown's freeze flaps at "Başla!", an untapped hero lives through its first
// second, and with the easy start the level waits for the first tap, which flaps.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "progress/start_panels.h"
#include "tests/app/run_game.h"
#include "tests/support/harness.h"
#include "tests/support/scene_dump.h"

namespace pz::test {
namespace {

using nlohmann::json;

struct LevelStart : ::testing::Test {
    TempDir tmp;
    int runs = 0;

    /// Level `n` for `seconds` with the input `lines` (one event a line); the dump.
    json run(int n, const std::string& lines, double seconds, bool easyStart = false) {
        std::string id = std::to_string(runs++);
        std::string script = tmp.path + "/in" + id + ".txt", dump = tmp.path + "/dump" + id + ".json";
        std::ofstream(script) << lines;
        if (easyStart)
            setenv("PZ_EASY_START", "1", 1);
        else
            unsetenv("PZ_EASY_START");
        RunResult r =
            runGame("--headless --scene " + std::to_string(n) + " --input " + script + " --store " + tmp.path + "/s" +
                    id + ".db --seconds " + std::to_string(seconds) + " --dump-scene " + dump);
        unsetenv("PZ_EASY_START");
        EXPECT_EQ(r.status, 0) << r.out;
        std::ifstream f(dump);
        return json::parse(f, nullptr, false);
    }
};

float heroY(const json& d) { return dumpEntity(d, "Ninja")["position"][1].get<float>(); }
bool crashed(const json& d) { return dumpEntity(d, "Canvas/GameOverPanel")["active"].get<bool>(); }

constexpr double kFreeze = DelayStartScript::kSure;

TEST_F(LevelStart, ATapDuringTheFreezeFlapsAtGoAndAnUntappedHeroLivesThroughItsFirstSecond) {
    for (int n = 1; n <= 21; ++n) {
        SCOPED_TRACE("level " + std::to_string(n));
        float start = heroY(run(n, "", 1.0));
        // A tap on "2" of the countdown, which stands still.
        json tapped = run(n, "2.00 tap\n", kFreeze + 0.2);
        EXPECT_GT(heroY(tapped), start) << "the tap's flap came at the freeze's end";
        json untapped = run(n, "", kFreeze + 1.0);
        EXPECT_LT(heroY(untapped), start) << "falling";
        EXPECT_FALSE(crashed(untapped)) << "alive a second after the freeze";
    }
}

TEST_F(LevelStart, TheEasyStartWaitsForTheFirstTapWhichFlaps) {
    for (int n : {1, 12, 21}) {
        SCOPED_TRACE("level " + std::to_string(n));
        float start = heroY(run(n, "", 1.0));
        json waiting = run(n, "", kFreeze + 5, true);
        EXPECT_FLOAT_EQ(heroY(waiting), start) << "hangs where it started";
        EXPECT_FALSE(crashed(waiting));
        EXPECT_TRUE(dumpEntity(waiting, "Canvas/CountDown/Ipucu")["activeInHierarchy"]) << "the hint says to tap";
        EXPECT_FALSE(dumpEntity(waiting, "Canvas/CountDown/NeZaman")["active"]) << "no \"Başla!\" comes to wait for";
        EXPECT_FALSE(dumpEntity(waiting, "Canvas/CountDown/Sayi")["active"]) << "no number";
        json flapped = run(n, "9.00 tap\n", kFreeze + 5.2, true);
        EXPECT_GT(heroY(flapped), start + 0.2f) << "the first tap is the first flap";
        // Off (the default), the same level does not wait.
        EXPECT_LT(heroY(run(n, "", kFreeze + 0.5)), start);
    }
}

}  // namespace
}  // namespace pz::test
