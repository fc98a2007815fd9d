// The windowed loop's ticks: a frame runs the whole ticks of dt the clock's time holds, carries
// the rest to the next frame, and after a stall runs at most 0.1 s of them.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/runtime.h"
#include "platform/engine/engine.h"
#include "platform/engine/time.h"

namespace pz {
namespace {

TEST(FrameTicks, WholeTicksRunTheRestCarriesAndAStallIsCapped) {
    const double d60 = 1.0 / 60, d144 = 1.0 / 144;
    struct Case {
        const char* what;
        double dt, debt, elapsed;
        int ticks;
        double debtAfter;
    };
    const Case cases[] = {
        {"one tick's time", d60, 0, d60, 1, 0},
        {"half a tick waits", d60, 0, d60 / 2, 0, d60 / 2},
        {"the carried half completes one", d60, d60 / 2, d60 / 2, 1, 0},
        {"two and a half", d60, 0, 2.5 * d60, 2, d60 / 2},
        {"a hair short of a tick still runs it", d60, 0, d60 - 1e-12, 1, 0},
        {"a 5 s stall runs 0.1 s and the tick in progress", d60, 0, 5, 7, 0},
        {"the cap at 144 Hz", d144, 0, 5, 15, 0.1 + d144 - 15 * d144},
        {"a stall on top of a debt is capped the same", d60, d60 / 2, 5, 7, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        double debt = c.debt;
        EXPECT_EQ(ticksDue(debt, c.elapsed, c.dt), c.ticks);
        EXPECT_NEAR(debt, c.debtAfter, 1e-9);
    }
}

TEST(FrameTicks, ADisplayFrameRunsItsTicksAndDrawsOnceAfterTheLast) {
    struct Counts : System {
        std::vector<std::string> seen;
        void beginFrame() override { seen.push_back("tick"); }
        void draw() override { seen.push_back("draw"); }
    } counts;
    Time::reset();
    Engine eng;
    eng.addSystem(&counts);
    using Seen = std::vector<std::string>;
    const std::pair<int, Seen> cases[] = {
        {3, {"tick", "tick", "tick", "draw"}},
        {1, {"tick", "draw"}},
        {0, {"draw"}},  // between ticks: drawn, not advanced
    };
    for (const auto& [ticks, seen] : cases) {
        SCOPED_TRACE(ticks);
        counts.seen.clear();
        runTicks(eng, ticks, 1.f / 60, 0.004);
        EXPECT_EQ(counts.seen, seen);
    }
    eng.removeSystem(&counts);
    Time::reset();
}

}  // namespace
}  // namespace pz
