// The fuzz run's seeds: every data file it may damage, found in the assets, and the overlay the
// damaged copies are written into.
#include "tests/fuzz/fuzz_seeds.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>

#include "tests/support/asset_mirror.h"

namespace pz::fuzz {
namespace {
// The scenes whose file names `word` in quotes (a template or map they use), at most two.
std::vector<std::string> scenesNaming(const std::map<std::string, std::string>& scenes, const std::string& word) {
    std::vector<std::string> out;
    for (auto& [name, text] : scenes)
        if (text.find("\"" + word + "\"") != std::string::npos || text.find(word + ".tmj") != std::string::npos) {
            out.push_back(name);
            if (out.size() == 2) break;
        }
    return out;
}
}  // namespace

const char* kindName(Kind k) {
    switch (k) {
    case Kind::Scene:
        return "scene";
    case Kind::Template:
        return "template";
    case Kind::Map:
        return "map";
    case Kind::Tileset:
        return "tileset";
    case Kind::Faith:
        return "faith text";
    case Kind::Settings:
        return "settings";
    case Kind::Script:
        return "input script";
    }
    return "?";
}

std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

long envNumber(const char* name, long def) {
    const char* v = std::getenv(name);
    return v && *v ? std::strtol(v, nullptr, 10) : def;
}

std::vector<Seed> discover(const fs::path& assets) {
    std::map<std::string, std::string> sceneTexts;
    for (auto& e : fs::directory_iterator(assets / "scenes"))
        if (e.path().extension() == ".json" && e.path().stem() != "build")
            sceneTexts[e.path().stem().string()] = readAll(e.path());
    std::vector<Seed> seeds;
    for (auto& [name, text] : sceneTexts) seeds.push_back({Kind::Scene, "scenes/" + name + ".json", text, {name}});
    std::map<std::string, std::string> templateTexts;
    for (auto& e : fs::directory_iterator(assets / "templates"))
        if (e.path().extension() == ".json") templateTexts[e.path().stem().string()] = readAll(e.path());
    for (auto& [name, text] : templateTexts) {
        std::vector<std::string> users = scenesNaming(sceneTexts, name);
        // Templates named only by other templates: the scenes of those.
        for (auto& [other, otherText] : templateTexts)
            if (users.empty() && other != name && otherText.find("\"" + name + "\"") != std::string::npos)
                users = scenesNaming(sceneTexts, other);
        seeds.push_back({Kind::Template, "templates/" + name + ".json", text, users});
    }
    if (fs::is_directory(assets / "levels")) {
        std::map<std::string, std::string> maps;  // stem → text
        for (auto& e : fs::directory_iterator(assets / "levels"))
            if (e.path().extension() == ".tmj") maps[e.path().stem().string()] = readAll(e.path());
        for (auto& [stem, text] : maps)
            seeds.push_back({Kind::Map, "levels/" + stem + ".tmj", text, scenesNaming(sceneTexts, stem)});
        // A tileset loads with the maps that name it.
        for (auto& e : fs::directory_iterator(assets / "levels"))
            if (e.path().extension() == ".tsj") {
                std::vector<std::string> users;
                for (auto& [stem, text] : maps)
                    if (users.empty() && text.find("\"" + e.path().filename().string() + "\"") != std::string::npos)
                        users = scenesNaming(sceneTexts, stem);
                seeds.push_back({Kind::Tileset, "levels/" + e.path().filename().string(), readAll(e.path()), users});
            }
    }
    // The faith texts load with the scenes that name them; the verses file through the meanings.
    std::vector<std::string> faith;
    for (auto& e : fs::directory_iterator(assets / "text/faith"))
        if (e.path().extension() == ".json") faith.push_back("text/faith/" + e.path().filename().string());
    std::sort(faith.begin(), faith.end());
    for (const std::string& rel : faith) {
        std::vector<std::string> users = scenesNaming(sceneTexts, rel);
        if (users.empty()) users = scenesNaming(sceneTexts, "text/faith/sura_meanings.json");
        seeds.push_back({Kind::Faith, rel, readAll(assets / rel), users});
    }
    seeds.push_back({Kind::Settings, "settings.json", readAll(assets / "settings.json"), {}});
    for (auto& e : fs::directory_iterator(fs::path(PZ_TEST_DIR) / "seeds")) {
        if (!e.is_regular_file()) continue;  // seeds/assets: data seeds, found among the assets
        std::string text = readAll(e.path());
        std::string scene = "AnaMenu";
        if (auto at = text.find("# scene: "); at != std::string::npos)
            scene = text.substr(at + 9, text.find('\n', at) - at - 9);
        seeds.push_back({Kind::Script, e.path().filename().string(), text, {scene}});
    }
    std::sort(seeds.begin(), seeds.end(), [](const Seed& a, const Seed& b) { return a.rel < b.rel; });
    return seeds;
}

// The assets the cases run on: the shipped ones mirrored (hard links, which the game's path
// check accepts where a symbolic link out of the folder is refused), with the data seeds copied
// over them.
void makeOverlay(const fs::path& assets, const fs::path& overlay) {
    fs::remove_all(overlay);
    test::mirrorAssets(assets.string(), overlay.string());
    const fs::path seeds = fs::path(PZ_TEST_DIR) / "seeds" / "assets";
    for (auto& e : fs::recursive_directory_iterator(seeds))
        if (e.is_regular_file()) {
            const fs::path to = overlay / e.path().lexically_relative(seeds);
            fs::create_directories(to.parent_path());
            fs::copy_file(e.path(), to, fs::copy_options::overwrite_existing);
        }
}

// One file of the overlay replaced by `text` (never written through its link), and put back.
void replaceFile(const fs::path& overlay, const std::string& rel, const std::string& text) {
    fs::remove(overlay / rel);
    std::ofstream(overlay / rel, std::ios::binary) << text;
}

// The file an error line blames: of the data files it names as "FILE: " or "FILE, " (a place
// in the file follows), the one named last, nearest the words of the error.
std::string blamedFile(const std::string& msg, const std::map<std::string, std::string>& names) {
    std::string blamed;
    size_t latest = 0;
    for (auto& [name, rel] : names)
        for (const char* after : {": ", ", "}) {
            size_t at = msg.rfind(name + after);
            if (at == std::string::npos) continue;
            // "a/levels/x.tmj: " also ends in "levels/x.tmj: ": the longer name is the same file.
            if (at + name.size() > latest || blamed.empty()) {
                latest = at + name.size();
                blamed = rel;
            }
        }
    return blamed;
}

}  // namespace pz::fuzz
