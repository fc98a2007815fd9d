// The runtime's care of the save file (a last good copy at pauses and on focus loss) and its
// clocks.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "platform/engine/app.h"
#include "platform/engine/time.h"
#include "platform/store/prefs.h"
#include "tests/support/harness.h"

namespace pz::test {
namespace {

std::unique_ptr<Store> openCopy(const std::string& path) {
    Store::Options o;
    o.path = path;
    return Store::open(o);
}

TEST(Runtime, PausingOrLosingFocusTakesALastGoodCopyOfTheSave) {
    Harness h;
    const std::string copy = h.store().lastGoodPath();
    struct Case {
        const char* what;
        std::function<void()> act, undo;
    } cases[] = {
        {"pause", [] { Time::timeScale = 0; }, [] { Time::timeScale = 1; }},
        {"focus lost", [] { App::focused = false; }, [] { App::focused = true; }},
    };
    int n = 0;
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        Prefs::setInt("marker", ++n);
        h.frames(2);
        h.store().waitForCopy();
        if (std::filesystem::exists(copy)) {
            std::filesystem::copy_file(copy, h.tempDir() + "/before.db",
                                       std::filesystem::copy_options::overwrite_existing);
            EXPECT_NE(openCopy(h.tempDir() + "/before.db")->getInt("marker"), n) << "no copy while playing on";
        }
        c.act();
        h.frames(1);
        h.store().waitForCopy();  // taken on the engine's worker
        std::filesystem::copy_file(copy, h.tempDir() + "/after.db", std::filesystem::copy_options::overwrite_existing);
        EXPECT_EQ(openCopy(h.tempDir() + "/after.db")->getInt("marker"), n);
        c.undo();
        h.frames(1);
    }
}

TEST(Runtime, RealTimeIsTheWallClockInAWindowAndTheFrameTimesHeadless) {
    TempDir tmp;
    for (bool headless : {false, true}) {
        SCOPED_TRACE(headless ? "headless" : "window");
        RuntimeOptions o;
        o.headless = headless;  // the window is SDL's dummy driver's
        o.storePath = tmp.path + (headless ? "/h.db" : "/w.db");
        o.quietLog = true;
        Runtime rt(o);
        rt.frame();
        double before = Time::realtimeSinceStartup;
        // A stall far past the frame-time cap (0.1 s).
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        rt.frame();
        double passed = Time::realtimeSinceStartup - before;
        if (headless) {
            EXPECT_DOUBLE_EQ(passed, double(o.dt));
        } else {
            EXPECT_GE(passed, 0.3);
            EXPECT_LE(Time::unscaledDeltaTime, 0.1f) << "the simulation still caps a slow frame";
        }
    }
}

}  // namespace
}  // namespace pz::test
