// The last good copy taken on the engine's worker while the game goes on writing.
#include <sqlite3.h>

#include <set>

#include "tests/platform/store/store_fixture.h"

namespace {

class LastGoodCopyTest : public StoreFixture {};

// The copy's keys, with an integrity check first (empty when it fails).
std::set<std::string> keysOf(const std::string& path) {
    std::set<std::string> keys;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr);
        bool ok = st && sqlite3_step(st) == SQLITE_ROW &&
                  std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))) == "ok";
        sqlite3_finalize(st);
        if (ok && sqlite3_prepare_v2(db, "SELECT key FROM kv", -1, &st, nullptr) == SQLITE_OK) {
            while (sqlite3_step(st) == SQLITE_ROW)
                keys.insert(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
            sqlite3_finalize(st);
        }
    }
    sqlite3_close(db);
    return keys;
}

TEST_F(LastGoodCopyTest, ACopyTakenWhileTheGameWritesIsOneCommittedState) {
    auto store = open();
    ASSERT_TRUE(store);
    for (int i = 0; i < 50; ++i) ASSERT_TRUE(store->setInt("before" + std::to_string(i), i));
    store->checkpointSoon();
    // Writes go on at once; each is committed, in order, so a consistent copy holds all of the
    // earlier keys and a gapless run of the later ones.
    for (int i = 0; i < 300; ++i) ASSERT_TRUE(store->setInt("k" + std::to_string(1000 + i), i));
    store->waitForCopy();
    std::set<std::string> keys = keysOf(store->lastGoodPath());
    ASSERT_GE(keys.size(), 50u) << "the copy is missing or fails its check";
    for (int i = 0; i < 50; ++i) EXPECT_TRUE(keys.count("before" + std::to_string(i))) << i;
    size_t later = keys.size() - 50;
    for (size_t i = 0; i < later; ++i) EXPECT_TRUE(keys.count("k" + std::to_string(1000 + i))) << "a gap at " << i;
    EXPECT_TRUE(log_.empty()) << log_.front();
}

TEST_F(LastGoodCopyTest, ClosingWaitsForTheCopyAndAFailureIsLoggedOnTheMainSide) {
    {
        auto store = open();
        ASSERT_TRUE(store->setInt("a", 1));
        store->checkpointSoon();
        store->checkpointSoon();  // folds into the waiting one, or follows it
    }
    EXPECT_TRUE(keysOf(path_ + ".lastgood").count("a"));
    EXPECT_FALSE(std::filesystem::exists(path_ + ".lastgood.tmp"));

    // A folder where the copy goes: the copy fails, the store and its data do not.
    std::filesystem::remove(path_ + ".lastgood");
    std::filesystem::create_directories(path_ + ".lastgood/in-the-way");
    auto store = open();
    ASSERT_TRUE(store->setInt("b", 2));
    store->checkpointSoon();
    store->waitForCopy();
    EXPECT_TRUE(logged("could not replace the last good copy")) << (log_.empty() ? "" : log_.back());
    EXPECT_EQ(store->getInt("b"), 2);
    EXPECT_FALSE(std::filesystem::exists(path_ + ".lastgood.tmp"));
}

}  // namespace
