// A save file the game cannot save to: the player is told once, on screen, and the log says so.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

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

std::unique_ptr<Runtime> boot(const std::string& storePath, const std::string& assetsDir) {
    RuntimeOptions ro;
    ro.storePath = storePath;
    ro.assetsDir = assetsDir;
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
        // Root would write through the mode bits, so the game runs as "nobody" for the case. That
        // user may not reach the clone (a checkout under a private folder): it reads a copy of the
        // assets in the case's own folder instead.
        const bool root = geteuid() == 0;
        std::string assets = PZ_ASSETS_DIR;
        if (root) {
            assets = dir.path + "/assets";
            fs::copy(PZ_ASSETS_DIR, assets, fs::copy_options::recursive);
            const auto readable = fs::perms::owner_all | fs::perms::group_read | fs::perms::others_read;
            const auto enterable = readable | fs::perms::group_exec | fs::perms::others_exec;
            for (const auto& e : fs::recursive_directory_iterator(assets))
                fs::permissions(e.path(), e.is_directory() ? enterable : readable);
            fs::permissions(assets, enterable);
            fs::permissions(dir.path, enterable, fs::perm_options::add);
            ASSERT_EQ(seteuid(65534), 0);
        }
        Log::clear();
        auto rt = boot(path, assets);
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

// What opening the save had to do is told once, on screen in the chosen language, and logged
// naming the file it set aside.
TEST(StoreNotice, ARecoveredSaveIsToldOnceInTheChosenLanguage) {
    struct Recovered {
        const char* name;
        // Leaves the save at `path` damaged; gold 77 was in its last good copy, 79 after it.
        std::function<void(const std::string& path)> spoil;
        int gold;
        const char* tr;
        const char* en;
    };
    const auto shortFile = [](const std::string& p) { std::ofstream(p, std::ios::trunc) << "x"; };
    const Recovered cases[] = {
        {"one-byte file", shortFile, 77, "Kayıt dosyası bozulmuştu: son sağlam kayıt yüklendi",
         "The save file was damaged: the last good save was loaded"},
        {"WAL cut in its last frame",
         [](const std::string& p) { fs::resize_file(p + "-wal", fs::file_size(p + "-wal") - 2000); }, 78,
         "son birkaç değişiklik kayboldu", "the last few changes were lost"},
        {"one-byte file, no good copy",
         [&](const std::string& p) {
             fs::remove(p + ".lastgood");
             fs::remove(p + "-wal");
             shortFile(p);
         },
         0, "oyun baştan başlıyor", "the game starts afresh"},
    };
    for (const Recovered& c : cases) {
        for (const char* dil : {"Turkcesi", "English"}) {
            SCOPED_TRACE(std::string(c.name) + ", " + dil);
            TempDir dir;
            const std::string live = dir.path + "/live.db", path = dir.path + "/save.db";
            {
                Store::Options o;
                o.path = live;
                auto s = Store::open(o);
                ASSERT_TRUE(s);
                s->setString("Dil_KayitDosyasi", dil);
                s->setInt("AltinToplam_KayitDosyasi", 77);
                ASSERT_TRUE(s->checkpoint());
                s->setInt("AltinToplam_KayitDosyasi", 78);
                s->setInt("AltinToplam_KayitDosyasi", 79);
                // What a kill leaves: the files as they are while the store is open.
                for (const char* f : {"", "-wal", ".lastgood", ".commits"}) fs::copy_file(live + f, path + f);
            }
            c.spoil(path);
            Log::clear();
            auto rt = boot(path, PZ_ASSETS_DIR);
            rt->scenes.loadNow("AnaMenu");
            rt->frame();
            EXPECT_EQ(Prefs::getInt("AltinToplam_KayitDosyasi"), c.gold);
            Entity* notice = rt->engine.findPath("StoreNotice/Panel/Message");
            ASSERT_NE(notice, nullptr);
            const std::string shown = notice->getComponent<Text>()->text;
            // Started empty, the choice of language went with the rest: the game's own Turkish.
            const bool english = std::string(dil) != "Turkcesi" && c.gold != 0;
            EXPECT_NE(shown.find(english ? c.en : c.tr), std::string::npos) << shown;
            EXPECT_TRUE(Log::contains("(set aside: " + path + ".broken-"));
            for (int i = 0; i < 60 * 9; ++i) rt->frame();
            EXPECT_EQ(rt->engine.findPath("StoreNotice"), nullptr) << "told once";
            rt.reset();
            Log::clear();
            rt = boot(path, PZ_ASSETS_DIR);
            rt->scenes.loadNow("AnaMenu");
            rt->frame();
            EXPECT_EQ(rt->engine.findPath("StoreNotice"), nullptr) << "and not again at the next start";
        }
    }
}

}  // namespace
}  // namespace pz::test
