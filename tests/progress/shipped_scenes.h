#pragma once
// The scenes a player can reach: the build list of assets/scenes/build.json, those whose file
// is there (later screens join as their files land).
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace pz::test {

/// A window's size in pixels, for tests that lay the scenes out at several.
struct Shape {
    int w, h;
};

inline std::vector<std::string> shippedScenes() {
    std::string dir = std::string(PZ_ASSETS_DIR) + "/scenes/";
    std::ifstream in(dir + "build.json");
    nlohmann::json doc = nlohmann::json::parse(in);
    std::vector<std::string> out;
    for (const auto& n : doc.at("scenes"))
        if (std::filesystem::exists(dir + n.get<std::string>() + ".json")) out.push_back(n.get<std::string>());
    return out;
}

}  // namespace pz::test
