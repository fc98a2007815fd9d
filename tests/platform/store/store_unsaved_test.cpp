// A save file the game cannot write: read-only, a folder in its place, a full disk. Progress
// shows where it can be read, the file is never changed, moved or replaced, and the store
// says why saving is off. Also the small things around damaged files and the copy.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <sqlite3.h>

#include <filesystem>

#include "tests/platform/store/store_fixture.h"

namespace {

namespace fs = std::filesystem;

std::string bytesOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Root writes through any mode bits: the case runs as "nobody" for its duration.
struct AsNobodyIfRoot {
    bool was = geteuid() == 0;
    AsNobodyIfRoot() {
        if (was) {
            EXPECT_EQ(seteuid(65534), 0);
        }
    }
    ~AsNobodyIfRoot() {
        if (was) {
            EXPECT_EQ(seteuid(0), 0);
        }
    }
};

class StoreUnsaved : public StoreFixture {
  protected:
    void saved(int gold) {
        auto store = open();
        ASSERT_TRUE(store);
        ASSERT_TRUE(store->setInt("AltinToplam_KayitDosyasi", gold));
        ASSERT_TRUE(store->setString("nick",
                                     "Ay\xC5\x9F"
                                     "e"));
    }
    void TearDown() override {
        chmod(dir_.c_str(), 0700);
        StoreFixture::TearDown();
    }
};

TEST_F(StoreUnsaved, AFileThatCannotBeWrittenIsReadAndLeftAsItIs) {
    struct Case {
        const char* name;
        mode_t file, folder;
    };
    const Case cases[] = {
        {"read-only file", 0444, 0777},
        {"read-only folder", 0666, 0555},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        chmod(dir_.c_str(), 0700);
        fs::remove_all(dir_);
        fs::create_directory(dir_);
        log_.clear();
        saved(250);
        const std::string before = bytesOf(path_);
        chmod(path_.c_str(), c.file);
        chmod(dir_.c_str(), c.folder);
        {
            AsNobodyIfRoot nobody;
            auto store = open();
            ASSERT_TRUE(store);
            EXPECT_EQ(store->problem(), pz::Store::Problem::readOnly);
            EXPECT_FALSE(store->saving());
            EXPECT_TRUE(logged("opened " + path_ + " read-only"));
            EXPECT_TRUE(logged("saving is off"));
            // Progress shows; a change lasts this run, reported as not saved, logged once.
            EXPECT_EQ(store->getInt("AltinToplam_KayitDosyasi"), 250);
            EXPECT_EQ(store->getString("nick"),
                      "Ay\xC5\x9F"
                      "e");
            EXPECT_FALSE(store->setInt("AltinToplam_KayitDosyasi", 260));
            EXPECT_FALSE(store->setInt("AltinToplam_KayitDosyasi", 270));
            EXPECT_EQ(store->getInt("AltinToplam_KayitDosyasi"), 270);
            EXPECT_FALSE(store->checkpoint());
            store.reset();
        }
        EXPECT_EQ(bytesOf(path_), before) << "the file is untouched";
        EXPECT_TRUE(filesStartingWith("save.db.broken").empty()) << "nothing set aside";
        EXPECT_FALSE(fs::exists(path_ + ".lastgood"));
        int notSaved = 0;
        for (auto& l : log_) notSaved += l.find("last this run only") != std::string::npos;
        EXPECT_EQ(notSaved, 1);
    }
}

TEST_F(StoreUnsaved, NothingToOpenGivesAStoreForThisRunOnly) {
    struct Case {
        const char* name;
        std::function<void(const std::string&)> make;
    };
    const Case cases[] = {
        {"folder in its place", [](const std::string& p) { fs::create_directory(p); }},
        {"full disk", [](const std::string& p) { fs::create_symlink("/dev/full", p); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(path_);
        log_.clear();
        c.make(path_);
        auto store = open();
        if (!store) {
            EXPECT_TRUE(logged("cannot open " + path_));
            store = pz::Store::inMemory({path_, false, [this](const std::string& l) { log_.push_back(l); }});
        }
        EXPECT_NE(store->problem(), pz::Store::Problem::none);
        EXPECT_FALSE(store->saving());
        EXPECT_FALSE(store->setInt("AltinToplam_KayitDosyasi", 5));
        EXPECT_EQ(store->getInt("AltinToplam_KayitDosyasi"), 5);
        EXPECT_EQ(store->commits(), 0u) << "nothing reached a file, so there is nothing to copy out";
        EXPECT_TRUE(filesStartingWith("save.db.").empty()) << "nothing set aside or copied";
        EXPECT_TRUE(fs::is_directory(path_) || fs::is_symlink(path_)) << "left in place";
    }
}

TEST_F(StoreUnsaved, AFailedWriteSaysSavingFailed) {
    auto store = open();
    ASSERT_TRUE(store);
    ASSERT_TRUE(store->setInt("AltinToplam_KayitDosyasi", 1));
    EXPECT_EQ(store->problem(), pz::Store::Problem::none);
    // Another program holds the file's write lock past the busy time-out.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path_.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_FALSE(store->setInt("AltinToplam_KayitDosyasi", 2));
    EXPECT_EQ(store->problem(), pz::Store::Problem::cannotWrite);
    EXPECT_TRUE(store->saving()) << "the next write tries again";
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_TRUE(store->setInt("AltinToplam_KayitDosyasi", 3));
    EXPECT_EQ(store->problem(), pz::Store::Problem::cannotWrite) << "the first problem stays";
}

TEST_F(StoreUnsaved, DamageLogsOneLineAndAKilledCopyLeavesNothingBehind) {
    {
        auto store = open();
        for (int i = 0; i < 300; ++i) ASSERT_TRUE(store->setString("key" + std::to_string(i), std::string(100, 'x')));
        ASSERT_TRUE(store->checkpoint());
    }
    // A kill during the copy leaves its temporary file and the copy's journal.
    writeFile(path_ + ".lastgood.tmp", std::string(4096, '\x11'));
    writeFile(path_ + ".lastgood.tmp-journal", std::string(512, '\x22'));
    {
        auto store = open();
        EXPECT_FALSE(fs::exists(path_ + ".lastgood.tmp"));
        EXPECT_FALSE(fs::exists(path_ + ".lastgood.tmp-journal"));
        writeFile(path_ + ".lastgood.tmp-journal", std::string(512, '\x22'));
        ASSERT_TRUE(store->checkpoint());
        EXPECT_FALSE(fs::exists(path_ + ".lastgood.tmp-journal"));
        EXPECT_EQ(pz::Store::open({path_ + ".lastgood", false, {}})->entries().size(), 300u);
    }
    // A damaged page: quick_check reports on several lines; the log keeps one line an event.
    scribble(path_, 8192 + 8, 16);
    log_.clear();
    auto store = open();
    ASSERT_TRUE(store);
    EXPECT_TRUE(logged("failed its check: quick_check: ")) << ::testing::PrintToString(log_);
    EXPECT_TRUE(logged("*** in database main ***; On tree page"));
    for (auto& l : log_) {
        EXPECT_EQ(l.find('\n'), std::string::npos) << l;
        EXPECT_LT(l.size(), 600u) << l;
    }
}

}  // namespace
