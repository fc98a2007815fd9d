// The page's pixel-ratio cap: lowered by half a pixel, to 1 at the least, after a window of
// frames that came slow on average or often late for the display, and kept otherwise.
#include <gtest/gtest.h>

#include <vector>

#include "app/web/pixel_ratio.h"

using namespace pz;

namespace {

// A window of `n` frames at `hz`, with `late` of them (spread out) taking two display frames.
std::vector<double> frames(double hz, int late, int n = kRatioWindow) {
    std::vector<double> out(n, 1 / hz);
    for (int i = 0; i < late; ++i) out[i * n / late] = 2 / hz;
    return out;
}

// Frames at `a` and `b` a second in turn.
std::vector<double> alternating(double a, double b) {
    std::vector<double> out;
    for (int i = 0; i < kRatioWindow; ++i) out.push_back(i % 2 ? 1 / b : 1 / a);
    return out;
}

TEST(PixelRatioCap, StepsDownOnlyForSlowOrLateFrames) {
    struct Case {
        const char* name;
        double cap;
        std::vector<double> gaps;
        double want;
    };
    const Case cases[] = {
        {"in time at 60 Hz", 2, frames(60, 0), 2},
        {"a few late frames (5%)", 2, frames(60, 6), 2},
        {"one late frame too many", 2, frames(60, 7), 1.5},
        {"a tenth of them late", 1.5, frames(60, 12), 1},
        {"slow throughout (45 a second)", 2, frames(45, 0), 1.5},
        {"just under 50 a second", 2, frames(49.5, 0), 1.5},
        {"just over 50 a second", 2, frames(50.5, 0), 2},
        {"half at 120 Hz, half at 60: the usual is the slower", 2, alternating(120, 60), 2},
        {"in time at 120 Hz", 2, frames(120, 0), 2},
        {"late at 120 Hz", 2, frames(120, 12), 1.5},
        {"at 1 already", 1, frames(20, 60), 1},
        {"no frames", 2, {}, 2},
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(nextRatioCap(c.cap, c.gaps), c.want) << c.name;
}

}  // namespace
