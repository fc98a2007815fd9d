// The runtime's care of the save file: a last good copy at pauses and on focus loss.
#include <gtest/gtest.h>

#include <filesystem>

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
        if (std::filesystem::exists(copy)) {
            std::filesystem::copy_file(copy, h.tempDir() + "/before.db", std::filesystem::copy_options::overwrite_existing);
            EXPECT_NE(openCopy(h.tempDir() + "/before.db")->getInt("marker"), n) << "no copy while playing on";
        }
        c.act();
        h.frames(1);
        std::filesystem::copy_file(copy, h.tempDir() + "/after.db", std::filesystem::copy_options::overwrite_existing);
        EXPECT_EQ(openCopy(h.tempDir() + "/after.db")->getInt("marker"), n);
        c.undo();
        h.frames(1);
    }
}

}  // namespace
}  // namespace pz::test
