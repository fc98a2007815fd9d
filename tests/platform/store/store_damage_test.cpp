// Damage beside and inside the WAL: every case ends in the newest intact state, says what it
// did, and never lets a worse store replace the last good copy.

#include <signal.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "store_fixture.h"

namespace {

namespace fs = std::filesystem;
using Recovery = pz::Store::Recovery;

constexpr const char* kGold = "AltinToplam_KayitDosyasi";
constexpr long kFrame = 24 + 4096;  // a WAL frame: its header and one page

// Enough rows to span many pages, so a page can be damaged that no later write touches.
void fill(pz::Store& s) {
    for (int i = 0; i < 120; ++i) s.setString("key" + std::to_string(i), std::string(200, char('a' + i % 26)));
}

class StoreWalDamage : public StoreFixture {
  protected:
    // gold 100 checkpointed into the file and its last good copy; then a run writes 200 and
    // 300 (in the WAL) and is killed.
    void killedAfterTwoWrites() {
        {
            auto s = open();
            ASSERT_TRUE(s);
            fill(*s);
            s->setInt(kGold, 100);
            ASSERT_TRUE(s->checkpoint());
        }
        writeInChildThenKill([](pz::Store& s) { return s.setInt(kGold, 200) && s.setInt(kGold, 300); });
        if (HasFatalFailure()) return;
        ASSERT_GT(fs::file_size(path_ + "-wal"), 0u);
    }

    // A last good copy of what the killed run left (gold 300), as a copy taken off the frame
    // does before a checkpoint reaches the file.
    void copyNewestStateToLastGood() {
        const std::string img = dir_ + "/img.db";
        fs::copy_file(path_, img);
        fs::copy_file(path_ + "-wal", img + "-wal");
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(img.c_str(), &db), SQLITE_OK);
        fs::remove(path_ + ".lastgood");
        const std::string sql = "VACUUM INTO '" + path_ + ".lastgood'";
        ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
        fs::remove(img);
    }
};

struct Case {
    const char* name;
    std::function<void(StoreWalDamage&, const std::string& path)> damage;
    bool lastGoodHoldsNewest;  // the last good copy was taken after the two writes
    int gold;                  // the newest intact state
    Recovery recovery;
    const char* logged;
};

TEST_F(StoreWalDamage, EveryCaseEndsInTheNewestIntactState) {
    const auto walSize = [](const std::string& p) { return long(fs::file_size(p + "-wal")); };
    const Case cases[] = {
        {"one-byte file beside its WAL", [](auto& f, auto& p) { f.writeFile(p, "x"); }, false, 100, Recovery::restored,
         "failed its check: only 1 bytes"},
        {"file missing beside its WAL", [](auto&, auto& p) { fs::remove(p); }, false, 100, Recovery::restored,
         "is missing though its WAL exists"},
        {"WAL cut inside its last frame", [&](auto&, auto& p) { fs::resize_file(p + "-wal", walSize(p) - kFrame / 2); },
         false, 200, Recovery::lostRecent, "lost its last"},
        {"WAL's last frame bit-flipped", [&](auto& f, auto& p) { f.scribble(p + "-wal", walSize(p) - 100, 1); }, false,
         200, Recovery::lostRecent, "its WAL is damaged"},
        {"WAL's frames zeroed", [&](auto& f, auto& p) { f.writeFile(p + "-wal", std::string(walSize(p), '\0')); },
         false, 100, Recovery::lostRecent, "lost its last"},
        {"WAL's first frame bit-flipped, the copy newer than the file",
         [](auto& f, auto& p) { f.scribble(p + "-wal", 32 + 30, 1); }, true, 300, Recovery::restored,
         "than its last good copy"},
        {"the table's root page zeroed", [](auto& f, auto& p) { f.zero(p, 4096, 4096); }, false, 100,
         Recovery::restored, "failed its check"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        log_.clear();
        killedAfterTwoWrites();
        if (c.lastGoodHoldsNewest) copyNewestStateToLastGood();
        c.damage(*this, path_);
        {
            auto s = open();
            ASSERT_TRUE(s);
            EXPECT_EQ(s->getInt(kGold), c.gold);
            EXPECT_EQ(s->getString("key119"), std::string(200, char('a' + 119 % 26))) << "the rest is kept";
            EXPECT_EQ(s->recovery(), c.recovery);
            EXPECT_TRUE(logged(c.logged));
            EXPECT_FALSE(s->setAsideAs().empty());
            EXPECT_TRUE(fs::exists(s->setAsideAs())) << "what could not be kept is kept aside, never deleted";
            if (c.lastGoodHoldsNewest) {
                EXPECT_TRUE(fs::exists(s->setAsideAs() + "-wal")) << "its WAL aside with it, not checkpointed away";
            }
            ASSERT_TRUE(s->checkpoint());
        }
        // Told once: the next start is clean, and the copy now holds the same newest state.
        log_.clear();
        auto again = open();
        EXPECT_EQ(again->recovery(), Recovery::none);
        EXPECT_EQ(again->getInt(kGold), c.gold);
        EXPECT_TRUE(log_.empty()) << log_.front();
    }
}

// A store that starts behind its last good copy (another copy of the game wrote a newer one
// meanwhile) never writes over it, from the frame or off it.
TEST_F(StoreWalDamage, AWorseStoreNeverReplacesTheLastGoodCopy) {
    {
        auto s = open();
        s->setInt(kGold, 100);
        ASSERT_TRUE(s->checkpoint());
    }
    auto s = open();
    ASSERT_TRUE(s);
    {
        // The newer copy: the same file, further on.
        const std::string other = dir_ + "/other.db";
        fs::copy_file(path_, other);
        auto o = pz::Store::open({other, false, {}});
        for (int i = 0; i < 5; ++i) o->setInt(kGold, 500 + i);
        ASSERT_TRUE(o->checkpoint());
        o.reset();
        fs::copy_file(other + ".lastgood", path_ + ".lastgood", fs::copy_options::overwrite_existing);
    }
    s->setInt(kGold, 7);  // one commit: still behind the copy's five
    EXPECT_FALSE(s->checkpoint());
    EXPECT_TRUE(logged("kept the last good copy"));
    s->checkpointSoon();
    s->waitForCopy();
    s.reset();
    auto copy = pz::Store::open({path_ + ".lastgood", false, {}});
    EXPECT_EQ(copy->getInt(kGold), 504);
}

// A last good copy from before the file kept a commit counter is still a good copy.
TEST_F(StoreWalDamage, ACopyWithoutACommitCounterIsRestored) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((path_ + ".lastgood").c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE TABLE kv(key TEXT PRIMARY KEY, type INTEGER, value);"
                           "INSERT INTO kv VALUES('AltinToplam_KayitDosyasi', 0, 100)",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    writeFile(path_, "x");
    auto s = open();
    ASSERT_TRUE(s);
    EXPECT_EQ(s->recovery(), Recovery::restored);
    EXPECT_EQ(s->getInt(kGold), 100);
}

// The old failure: a one-byte file beside a good copy opened empty and, at the next
// checkpoint, wrote that emptiness over the copy.
TEST_F(StoreWalDamage, AOneByteFileNeverEmptiesTheCopy) {
    {
        auto s = open();
        fill(*s);
        s->setInt(kGold, 100);
        ASSERT_TRUE(s->checkpoint());
    }
    writeFile(path_, "x");
    {
        auto s = open();
        EXPECT_EQ(s->getInt(kGold), 100);
        EXPECT_EQ(s->recovery(), Recovery::restored);
        s->checkpoint();
    }
    auto copy = pz::Store::open({path_ + ".lastgood", false, {}});
    EXPECT_EQ(copy->entries().size(), 121u);
}

}  // namespace

namespace {

// A full disk is named as one, before the start and during play (a small tmpfs: mounting needs
// root, skipped otherwise).
TEST_F(StoreWalDamage, AFullDiskIsNamedAsAFullDisk) {
    const std::string mnt = dir_ + "/small";
    fs::create_directory(mnt);
    if (mount("tmpfs", mnt.c_str(), "tmpfs", 0, "size=256k") != 0) GTEST_SKIP() << "cannot mount a tmpfs here";
    struct Unmount {
        std::string at;
        ~Unmount() { umount2(at.c_str(), MNT_DETACH); }
    } unmount{mnt};
    path_ = mnt + "/save.db";
    auto fillDisk = [&] {
        std::ofstream fill(mnt + "/fill", std::ios::binary | std::ios::app);
        const std::string block(1024, 'f');
        while (fill.write(block.data(), block.size())) {
        }
    };
    {
        auto s = open();
        ASSERT_TRUE(s);
        s->setInt(kGold, 100);
        ASSERT_TRUE(s->checkpoint());
        fillDisk();
        // During play.
        for (int i = 0; i < 50 && s->problem() == pz::Store::Problem::none; ++i)
            s->setString("k" + std::to_string(i), std::string(3000, 'x'));
        EXPECT_EQ(s->problem(), pz::Store::Problem::diskFull);
    }
    fillDisk();  // what closing freed
    // Before the start: the values show, saving is off, and the reason is the full disk.
    auto s = open();
    ASSERT_TRUE(s);
    EXPECT_EQ(s->problem(), pz::Store::Problem::diskFull);
    EXPECT_EQ(s->getInt(kGold), 100);
    EXPECT_TRUE(logged("the disk is full"));
}

// An empty file with an empty WAL is what a kill right after the first open leaves: a fresh
// store, nothing to tell.
TEST_F(StoreWalDamage, AnEmptyFileWithAnEmptyWalIsAFreshStore) {
    writeFile(path_, "");
    writeFile(path_ + "-wal", "");
    auto s = open();
    ASSERT_TRUE(s);
    EXPECT_EQ(s->recovery(), Recovery::none);
    EXPECT_TRUE(filesStartingWith("save.db.broken-").empty());
}

// A good last copy that cannot be restored (the disk is full) stays as it is: nothing of this
// run replaces it.
TEST_F(StoreWalDamage, ACopyThatCouldNotBeRestoredIsNeverReplaced) {
    const std::string mnt = dir_ + "/small";
    fs::create_directory(mnt);
    if (mount("tmpfs", mnt.c_str(), "tmpfs", 0, "size=8m") != 0) GTEST_SKIP() << "cannot mount a tmpfs here";
    struct Unmount {
        std::string at;
        ~Unmount() { umount2(at.c_str(), MNT_DETACH); }
    } unmount{mnt};
    path_ = mnt + "/save.db";
    {
        auto s = open();
        fill(*s);
        s->setInt(kGold, 100);
        ASSERT_TRUE(s->checkpoint()) << ::testing::PrintToString(log_);
    }
    writeFile(path_, "x");
    {
        std::ofstream fill(mnt + "/fill", std::ios::binary);
        const std::string block(1024, 'f');
        while (fill.write(block.data(), block.size())) {
        }
    }
    auto s = open();
    EXPECT_TRUE(logged("cannot restore the last good copy")) << ::testing::PrintToString(log_);
    fs::remove(mnt + "/fill");
    if (s) {
        s->setInt("x", 1);
        EXPECT_FALSE(s->checkpoint());
        s->checkpointSoon();
        s->waitForCopy();
    }
    s.reset();
    auto copy = pz::Store::open({path_ + ".lastgood", false, {}});
    EXPECT_EQ(copy->getInt(kGold), 100);
    EXPECT_EQ(copy->entries().size(), 121u);
}

}  // namespace
