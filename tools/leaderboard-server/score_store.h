#pragma once
// The leaderboard's table in one SQLite file: the best score of each name.

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace pz {

struct ScoreEntry {
  std::string name;
  std::int64_t score = 0;
  std::int64_t seconds = 0;
  std::string text;
  std::string date;  // UTC, "YYYY-MM-DD HH:MM:SS", when the best score was set
};

class ScoreStore {
 public:
  // Opens (or creates) the file; throws std::runtime_error naming the file
  // and SQLite's message when it cannot be opened or is not a database.
  explicit ScoreStore(const std::string& path);
  ~ScoreStore();
  ScoreStore(const ScoreStore&) = delete;
  ScoreStore& operator=(const ScoreStore&) = delete;

  // Keeps `score` when it beats the name's stored one (or the name is new).
  // Returns true when the row changed. Throws std::runtime_error on a
  // database error.
  bool submit(const std::string& name, std::int64_t score);

  // The best `limit` entries, best first; equal scores in the order they
  // were reached.
  std::vector<ScoreEntry> ranking(std::size_t limit);

 private:
  void exec(const char* sql);
  sqlite3_stmt* prepare(const char* sql);
  [[noreturn]] void fail(const char* what);

  std::string path_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* select_ = nullptr;
  std::mutex mutex_;
};

}  // namespace pz
