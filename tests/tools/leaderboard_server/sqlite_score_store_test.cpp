// The SQLite store keeps its top in memory: it must stay exactly what the
// file says, through its own writes and through another connection's.

#include "sqlite_score_store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "test_helpers.h"

namespace {

// What a fresh connection reads, as text a failure shows well.
std::string ranked(const std::vector<pz::ScoreEntry>& entries) {
    std::string out;
    for (const auto& e : entries) {
        out += e.name + "|" + std::to_string(e.score) + "|" + std::to_string(e.seconds) + "|" + e.text + "\n";
    }
    return out;
}

std::string fresh(const std::string& path, std::size_t limit) {
    return ranked(pz::SqliteScoreStore(path).ranking(limit));
}

TEST(SqliteScoreStore, TheKeptTopFollowsEveryScoreKeptAndTiesByName) {
    lbtest::ScratchDir dir;
    const std::string path = dir.file("scores.db");
    {
        // A row of an older version, outside the top at first, with fields the game never sends.
        pz::SqliteScoreStore create(path);
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db,
                               "INSERT INTO scores(name, score, seconds, text, date, seq) "
                               "VALUES('old', 1, 42, 'kept', '2020-01-01 00:00:00', 7)",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
    }
    pz::SqliteScoreStore store(path);
    constexpr std::size_t kTop = 8;
    std::mt19937 random(7);
    store.ranking(kTop);  // from here on the top is kept
    for (int i = 0; i < 400; ++i) {
        // Few names and few scores: many ties, many lower scores that change nothing.
        const std::string name = i == 200 ? "old"
                                          : std::string(1, static_cast<char>('A' + random() % 6)) +
                                                std::string(1, static_cast<char>('a' + random() % 4));
        store.submit(name, static_cast<std::int64_t>(random() % 30) + (i == 200 ? 1000 : 0));
        ASSERT_EQ(ranked(store.ranking(kTop)), fresh(path, kTop)) << "after " << i + 1 << " scores";
    }
    EXPECT_EQ(store.ranking(kTop).front().text, "kept");
    // Another limit is read from the file, then kept in its place.
    EXPECT_EQ(ranked(store.ranking(3)), fresh(path, 3));
    store.submit("Zz", 5000);
    EXPECT_EQ(ranked(store.ranking(3)), fresh(path, 3));
}

TEST(SqliteScoreStore, AnotherConnectionsWritesShowInTheNextRanking) {
    lbtest::ScratchDir dir;
    const std::string path = dir.file("scores.db");
    pz::SqliteScoreStore a(path), b(path);
    a.submit("anna", 10);
    ASSERT_EQ(a.ranking(10).size(), 1u);
    b.submit("bora", 20);
    const auto seen = a.ranking(10);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen.front().name, "bora");
}

TEST(SqliteScoreStore, ClosingLeavesNoConnectionOpen) {
    lbtest::ScratchDir dir;
    const std::string path = dir.file("scores.db");
    {
        pz::SqliteScoreStore store(path);
        store.submit("anna", 10);
        store.ranking(10);
        ASSERT_TRUE(std::filesystem::exists(path + "-wal"));
    }
    // The last connection to close checkpoints and removes the log: one left
    // open by a statement never finalized would keep it.
    EXPECT_FALSE(std::filesystem::exists(path + "-wal"));
}

}  // namespace
