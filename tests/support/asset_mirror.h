#pragma once
// A copy of an assets folder for a test to change: real folders, every file a hard link to the
// original (a copy where the file system cannot link). Links would not do: the game refuses a
// path that leads out of its assets folder, and a symbolic link to the original does.
#include <set>
#include <string>

namespace pz::test {

/// Mirrors `from` into `to` (created), leaving out the top-level entries named in `except`. To
/// change a file of the mirror, remove it first: writing into a link writes the original.
void mirrorAssets(const std::string& from, const std::string& to, const std::set<std::string>& except = {});

}  // namespace pz::test
