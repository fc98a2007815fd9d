#pragma once
// The leaderboard's table in one SQLite file: the best score of each name.

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "score_store.h"

struct sqlite3;
struct sqlite3_stmt;

namespace pz {

class SqliteScoreStore : public ScoreStore {
  public:
    // Opens (or creates) the file; throws std::runtime_error naming the file
    // and SQLite's message when it cannot be opened or is not a database.
    explicit SqliteScoreStore(const std::string& path);
    ~SqliteScoreStore() override;
    SqliteScoreStore(const SqliteScoreStore&) = delete;
    SqliteScoreStore& operator=(const SqliteScoreStore&) = delete;

    void submit(const std::string& name, std::int64_t score) override;
    std::vector<ScoreEntry> ranking(std::size_t limit) override;

  private:
    // The top is kept in memory for rankings of at most this many lines,
    // updated by each kept score, so a ranking asks the file for nothing
    // new unless another connection wrote to it.
    static constexpr std::size_t kKeptAtMost = 5000;

    static ScoreEntry entryAt(sqlite3_stmt* st);
    void keepInTop(ScoreEntry e);
    void exec(const char* sql);
    sqlite3_stmt* prepare(const char* sql);
    [[noreturn]] void fail(const char* what);

    std::string path_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* select_ = nullptr;
    sqlite3_stmt* version_ = nullptr;
    std::mutex mutex_;
    std::vector<ScoreEntry> top_;  // exactly the best topLimit_ (0: none kept)
    std::size_t topLimit_ = 0;
    std::int64_t topVersion_ = -1;  // the file's data version top_ was read at
};

}  // namespace pz
