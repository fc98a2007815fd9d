#pragma once
// The fuzz run's seeds: every data file it may damage, and the overlay of the assets the damaged
// copies are written into.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace pz::fuzz {

namespace fs = std::filesystem;

enum class Kind { Scene, Template, Map, Tileset, Faith, Settings, Script };
const char* kindName(Kind k);

struct Seed {
    Kind kind;
    std::string rel;  // under assets/ (or the seed file for scripts)
    std::string text;
    std::vector<std::string> scenes;  // what loads it
};

std::string readAll(const fs::path& p);
/// The environment variable `name` as a number, `def` when unset or empty.
long envNumber(const char* name, long def);
/// Every data file of `assets` a case may damage, with the scenes that load it.
std::vector<Seed> discover(const fs::path& assets);
/// The assets the cases run on: the shipped ones mirrored (hard links, which the game's path
/// check accepts where a symbolic link out of the folder is refused), the data seeds over them.
void makeOverlay(const fs::path& assets, const fs::path& overlay);
/// One file of the overlay replaced by `text`, never written through its link.
void replaceFile(const fs::path& overlay, const std::string& rel, const std::string& text);
/// The file an error line blames: of the data files it names as "FILE: " or "FILE, ", the one
/// named last, nearest the words of the error.
std::string blamedFile(const std::string& msg, const std::map<std::string, std::string>& names);

}  // namespace pz::fuzz
