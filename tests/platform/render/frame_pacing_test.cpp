// Pacing by the clock and the frame statistics, on made-up clocks.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/render/frame_pacer.h"
#include "platform/render/frame_stats.h"

namespace pz::test {
namespace {

constexpr double kP = 1.0 / 60;

TEST(FramePacer, SleepsToAFixedGridCatchesUpALateFrameAndStartsAfreshAfterAStall) {
    FramePacer p(kP);
    double tick = 100;  // the first frame's end starts the grid
    EXPECT_NEAR(p.sleepFor(tick, true), kP, 1e-9);
    tick += kP;
    EXPECT_NEAR(p.sleepFor(tick + 0.005, true), kP - 0.005, 1e-9);  // 5 ms of work after its tick
    tick += kP;
    EXPECT_NEAR(p.sleepFor(tick + 0.002, false), kP - 0.002, 1e-9) << "the grid, not the last wake-up";
    tick += kP;
    EXPECT_EQ(p.sleepFor(tick + kP + 0.004, true), 0);  // ran 4 ms past its own tick
    tick += kP;
    EXPECT_NEAR(p.sleepFor(tick + 0.006, true), kP - 0.006, 1e-9) << "the next frame makes up the lost time";
    double t = tick;
    // A stall of a second: no burst of unpaced frames after it.
    double late = t + 1.0;
    EXPECT_EQ(p.sleepFor(late, true), 0);
    EXPECT_NEAR(p.sleepFor(late + 0.001, true), kP - 0.001, 1e-9);
}

TEST(FramePacer, TrustsAVsyncClaimOnlyWhenPresentsAreSeenToWaitForTheDisplay) {
    struct Case {
        const char* what;
        bool claim;
        double present, gap;
        bool waits;
    } cases[] = {
        {"software renderer: claims vsync, returns at once", true, 0.0003, kP, false},
        {"a real vsync", true, 0.014, kP, true},
        {"slow presents without vsync", false, 0.014, kP, false},
        {"slow presents of a busy display server, coming faster than the display", true, 0.006, 0.008, false},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        FramePacer p(kP);
        double at = 50;
        for (int i = 0; i < 20; ++i, at += c.gap) p.presented(c.present, c.claim, at);
        EXPECT_EQ(p.presentsWait(), c.waits);
        double sleep = p.sleepFor(at + 0.002, true);
        if (c.waits)
            EXPECT_EQ(sleep, 0);
        else
            EXPECT_GT(sleep, 0.01);
    }
}

TEST(FrameStats, PerSceneFiguresFromOneSecondAfterTheLoad) {
    FrameStats s(kP);
    double t = 10;
    s.beginScene("21", t);
    t += 0.004;  // the first frame ends 4 ms after the load, though its work began before it
    // The load's own frames are left out; then 100 frames of 2 ms, one of 9 ms, and one gap
    // of three periods (a frame shown twice).
    for (int i = 0; i < 30; ++i, t += kP) {
        s.frameWork(0.05, t);
        s.presented(t);
    }
    t = 11.5;
    for (int i = 0; i < 101; ++i) {
        s.frameWork(i == 50 ? 0.009 : 0.002, t);
        s.presented(t);
        t += i == 70 ? 3 * kP : kP;
    }
    // Half a second with nothing to draw: a gap the display saw, kept apart as still time too.
    for (int i = 0; i < 30; ++i) s.still();
    s.frameWork(0.001, t + 0.5);
    s.presented(t + 0.5);
    s.beginScene("AnaMenu", t);
    s.beginScene("21", t + 5);  // a second visit adds to the same line
    s.frameWork(0.003, t + 7);
    s.presented(t + 7);

    std::string lines = s.jsonLines();
    ASSERT_EQ(std::count(lines.begin(), lines.end(), '\n'), 2) << lines;
    auto level = nlohmann::json::parse(lines.substr(0, lines.find('\n')));
    EXPECT_EQ(level["scene"], "21");
    EXPECT_EQ(level["frames_shown"], 103);
    EXPECT_EQ(level["intervals"], 101) << "no gap is counted across scene loads";
    EXPECT_NEAR(double(level["still_seconds"]), 0.5 + kP, 0.001);
    EXPECT_EQ(level["intervals_over_1_5_periods"], 2);
    EXPECT_EQ(level["intervals_over_25_ms"], 2);
    // 101 gaps over 103 periods and half a second.
    EXPECT_NEAR(double(level["shown_per_second"]), 101 / (103 * kP + 0.5), 0.01);
    EXPECT_DOUBLE_EQ(level["work_ms"]["p50"], 2.0);
    EXPECT_DOUBLE_EQ(level["work_ms"]["max"], 9.0);
    EXPECT_NEAR(double(level["first_frame_work_ms"]), 4.0, 1e-6) << "the first frame after the load, without it";
    EXPECT_NEAR(double(level["present_interval_ms"]["p50"]), 1000 * kP, 0.01);
    EXPECT_NEAR(double(level["present_interval_ms"]["max"]), 1000 * (0.5 + kP), 0.01);
    auto menu = nlohmann::json::parse(lines.substr(lines.find('\n') + 1));
    EXPECT_EQ(menu["scene"], "AnaMenu");
    EXPECT_EQ(menu["frames_shown"], 0);
    EXPECT_EQ(menu["shown_per_second"], 0.0) << "no gap: no rate, not a division by zero";
    EXPECT_EQ(menu["first_frame_work_ms"], 0.0) << "no frame after its load";
}

TEST(FrameStats, LateGapsAt120HzReadAsAt60AndPixelsAreAveragedPerDrawnFrame) {
    const double p = 1.0 / 120;
    FrameStats s(p);
    s.beginScene("GEZI", 0);
    s.pixelsWritten(9, 0.5);  // during the load: left out
    double t = 2;
    // A frame shown twice at 120 Hz (16.7 ms) is late by the display, not by 25 ms; a 30 ms
    // gap is late by both.
    const double gaps[] = {p, 2 * p, p, 0.030, p};
    for (double g : gaps) {
        s.presented(t);
        t += g;
    }
    s.presented(t);
    s.pixelsWritten(1.5, t);
    s.pixelsWritten(2.5, t);
    auto j = nlohmann::json::parse(s.jsonLines());
    EXPECT_EQ(j["intervals_over_1_5_periods"], 2);
    EXPECT_EQ(j["intervals_over_25_ms"], 1);
    EXPECT_DOUBLE_EQ(j["pixels_written_per_frame"]["mean"], 2.0);
    EXPECT_DOUBLE_EQ(j["pixels_written_per_frame"]["max"], 2.5);
}

}  // namespace
}  // namespace pz::test
