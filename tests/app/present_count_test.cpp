// The game's own frame statistics against the presents counted from outside it: a preloaded
// shim stamps every SDL_RenderPresent call on the same steady clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/app/run_game.h"
#include "tests/support/harness.h"

namespace pz::test {
namespace {

struct Outside {
    long intervals = 0, longIntervals = 0;
    double perSecond = 0;
};

// The last `presents` stamps of the log: the ones the game's statistics cover (they start one
// second after the load and run to the end).
Outside countFromOutside(const std::string& log, long presents, double hz) {
    std::vector<long long> ns;
    std::ifstream in(log);
    for (long long t; in >> t;) ns.push_back(t);
    Outside o;
    if (presents < 2 || ns.size() < size_t(presents)) return o;
    std::vector<long long> seen(ns.end() - presents, ns.end());
    for (size_t i = 1; i < seen.size(); ++i)
        if (double(seen[i] - seen[i - 1]) * 1e-9 > 1.5 / hz) ++o.longIntervals;
    o.intervals = presents - 1;
    o.perSecond = double(o.intervals) / (double(seen.back() - seen.front()) * 1e-9);
    return o;
}

TEST(FrameStatsFromOutside, PresentsAndLateGapsMatchAShimOnThePresentCalls) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer must be the first library loaded: no preloaded shim";
#endif
    TempDir tmp;
    // A level that moves all the time, and a menu that stands still between its redraws
    // (gaps over skipped frames, which count as the long gaps they are).
    for (const char* scene : {"1", "AnaMenu"}) {
        SCOPED_TRACE(scene);
        std::string stats = tmp.path + "/" + scene + ".json", log = tmp.path + "/" + scene + ".presents";
        RunResult r = runGame(std::string("--scene ") + scene + " --window 320x240 --seconds 3 --store " + tmp.path +
                                  "/" + scene + ".db --frame-stats " + stats,
                              "LD_PRELOAD=" PZ_PRESENT_SHIM " PZ_PRESENT_LOG=" + log);
        ASSERT_EQ(r.status, 0) << r.out;
        std::ifstream in(stats);
        std::string line;
        ASSERT_TRUE(std::getline(in, line)) << r.out;
        auto j = nlohmann::json::parse(line);
        long shown = j["frames_shown"];
        Outside o = countFromOutside(log, shown, double(j["display_hz"]));
        ASSERT_GT(o.intervals, 0) << "the shim saw fewer presents than the game counted: " << line;
        EXPECT_EQ(long(j["intervals"]), o.intervals) << line;
        EXPECT_EQ(long(j["intervals_over_1_5_periods"]), o.longIntervals) << line;
        EXPECT_NEAR(double(j["shown_per_second"]), o.perSecond, 0.01 * o.perSecond) << line;
    }
}

}  // namespace
}  // namespace pz::test
