#pragma once
// Reads a save file the way an outside tool would: its own read-only SQLite connection.
#include <map>
#include <string>

namespace pz::test {

/// Every key of the save file at `path` with its value as text; empty when it cannot be opened.
std::map<std::string, std::string> readStoreFile(const std::string& path);

/// One integer of that file; -1 when the key or the file is missing.
int readStoreFileInt(const std::string& path, const std::string& key);

}  // namespace pz::test
