// A save file the game cannot save to: the player is told once, on screen, and the log says so.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "platform/store/prefs.h"
#include "platform/ui/text.h"
#include "tests/support/harness.h"

namespace pz::test {
namespace {

namespace fs = std::filesystem;

struct Case {
    const char* name;
    std::function<void(const std::string& path)> spoil;
    const char* words;  // in the notice
    const char* logged;
    int gold;  // what the game reads
};

std::unique_ptr<Runtime> boot(const std::string& storePath) {
    RuntimeOptions ro;
    ro.storePath = storePath;
    ro.assetsDir = PZ_ASSETS_DIR;
    ro.quietLog = true;
    Templates::clear();
    return std::make_unique<Runtime>(ro);
}

TEST(StoreNotice, ShownOnceOnScreenAndLoggedWhenSavingIsOff) {
    const Case cases[] = {
        {"folder in its place",
         [](const std::string& p) {
             fs::remove(p);
             fs::create_directory(p);
         },
         "açılamadı", "store notice: cannotOpen", 0},
        {"read-only file",
         [](const std::string& p) {
             chmod(p.c_str(), 0444);
             fs::permissions(fs::path(p).parent_path(), fs::perms::all);
         },
         "salt okunur", "store notice: readOnly", 77},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string path = dir.path + "/save.db";
        {
            Store::Options o;
            o.path = path;
            auto s = Store::open(o);
            ASSERT_TRUE(s);
            s->setInt("AltinToplam_KayitDosyasi", 77);
        }
        c.spoil(path);
        const bool root = geteuid() == 0;
        if (root) {
            ASSERT_EQ(seteuid(65534), 0);
        }  // root would write through the mode bits
        Log::clear();
        auto rt = boot(path);
        rt->scenes.loadNow("AnaMenu");
        rt->frame();
        rt->frame();
        EXPECT_EQ(Prefs::getInt("AltinToplam_KayitDosyasi"), c.gold);
        Entity* notice = rt->engine.findPath("StoreNotice/Panel/Message");
        ASSERT_NE(notice, nullptr);
        EXPECT_NE(notice->getComponent<Text>()->text.find(c.words), std::string::npos);
        EXPECT_TRUE(Log::contains(c.logged));
        // It stays over a scene change, then goes, and does not come back.
        rt->scenes.loadScene("LevellerMenu");
        for (int i = 0; i < 60; ++i) rt->frame();
        EXPECT_NE(rt->engine.findPath("StoreNotice"), nullptr);
        for (int i = 0; i < 60 * 9; ++i) rt->frame();
        EXPECT_EQ(rt->engine.findPath("StoreNotice"), nullptr);
        Prefs::setInt("AltinToplam_KayitDosyasi", 5);
        for (int i = 0; i < 3; ++i) rt->frame();
        EXPECT_EQ(rt->engine.findPath("StoreNotice"), nullptr);
        rt.reset();
        if (root) {
            ASSERT_EQ(seteuid(0), 0);
        }
        EXPECT_TRUE(fs::exists(path)) << "never moved";
    }
}

}  // namespace
}  // namespace pz::test
