#pragma once
// File moves around the store: setting a damaged file aside and replacing files durably.

#include <cstdint>
#include <optional>
#include <string>

namespace pz::store_files {

// "<path>.broken-YYYYMMDD-HHMMSS" in local time, with "-2", "-3", ... if that name is taken.
std::string brokenName(const std::string& path);

// Renames `path` to brokenName(path), its WAL beside it ("...-wal"), and drops its shared-memory
// index. A WAL left behind would be replayed into whatever file takes the name next. A missing
// `path` with a WAL beside it: the WAL alone goes aside. The moved files are made 0600.
bool setAside(const std::string& path, std::string& movedTo, std::string& err);

// Why the file at `path` cannot be an SQLite database (shorter than its header, or another
// header), checked before SQLite opens it: SQLite takes a short file for an empty database
// and then drops the WAL beside it. Empty when it may be one (or is missing or empty).
std::string notADatabase(const std::string& path);

// Creates `path` empty with mode 0600 when it does not exist, whatever the umask, so SQLite
// (which gives a WAL and its index the main file's mode) keeps every file of the store private.
void createPrivate(const std::string& path);
// chmod 0600; a failure is ignored (the file may be gone).
void makePrivate(const std::string& path);

// The commit count kept beside the save file ("<path>.commits"): a WAL that lost frames opens
// at an older count than the one written here after each commit.
class CounterFile {
  public:
    explicit CounterFile(std::string path) : path_(std::move(path)) {}
    ~CounterFile();
    CounterFile(const CounterFile&) = delete;
    CounterFile& operator=(const CounterFile&) = delete;
    /// The count last written; none when the file is missing or unreadable.
    std::optional<uint64_t> read() const;
    /// Overwrites the count in place (no fsync: the WAL it describes is not synced either).
    bool write(uint64_t n);
    void close();
    const std::string& path() const { return path_; }

  private:
    std::string path_;
    int fd_ = -1;
};

// Makes `from` the file `to` in one step: fsync `from`, rename over `to`, fsync the folder.
bool replaceDurably(const std::string& from, const std::string& to, std::string& err);

// Copies `from` to `to` through a temporary file and replaceDurably, dropping any WAL and
// shared-memory index of `to`.
bool copyDurably(const std::string& from, const std::string& to, std::string& err);

bool exists(const std::string& path);
// -1 when the file cannot be read.
long long fileSize(const std::string& path);
// Removes the file and its "-wal", "-shm" and "-journal" companions; missing ones are fine.
void removeWithCompanions(const std::string& path);

}  // namespace pz::store_files
