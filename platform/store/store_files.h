#pragma once
// File moves around the store: setting a damaged file aside and replacing files durably.

#include <string>

namespace pz::store_files {

// "<path>.broken-YYYYMMDD-HHMMSS" in local time, with "-2", "-3", ... if that name is taken.
std::string brokenName(const std::string& path);

// Renames `path` to brokenName(path), its WAL beside it ("...-wal"), and drops its shared-memory
// index. A WAL left behind would be replayed into whatever file takes the name next.
bool setAside(const std::string& path, std::string& movedTo, std::string& err);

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
