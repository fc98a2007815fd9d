#pragma once
// A small assets folder written by the test: a Tiled map with a tileset, two templates and
// scenes that name the map, so each test can break one thing and load it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/support/harness.h"

namespace maptest {

using nlohmann::json;
namespace fs = std::filesystem;

inline void writeJson(const fs::path& p, const json& j) {
    fs::create_directories(p.parent_path());
    std::ofstream(p) << j.dump(1);
}

inline json prop(const std::string& name, const std::string& type, json value) {
    return {{"name", name}, {"type", type}, {"value", value}};
}

/// 16 tiles of 64 px in 4 columns, from one image.
inline json baseTileset() {
    return {{"type", "tileset"}, {"tilewidth", 64}, {"tileheight", 64},
            {"tilecount", 16},   {"columns", 4},    {"image", "../sprites/tiles.png"}};
}

/// 8×4 tiles of 64 px, one tile per world unit. Row 3 is floor, row 2 a three-tile ledge.
inline json baseMap() {
    json data = json::array();
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x) data.push_back(y == 3 ? 5 : (y == 2 && x >= 5) ? 1 : 0);
    json objects = json::array({{{"id", 1},
                                 {"name", "Kutu1"},
                                 {"type", "Kutu"},
                                 {"x", 128},
                                 {"y", 64},
                                 {"width", 64},
                                 {"height", 32},
                                 {"properties", json::array({prop("NinjaKursunMove.speed", "float", 3.5),
                                                             prop("NinjaKursunMove.direction", "bool", false),
                                                             prop("tag", "string", "Enemy")})}},
                                {{"id", 2},
                                 {"name", "Kamera"},
                                 {"type", "Takip"},
                                 {"x", 320},
                                 {"y", 32},
                                 {"point", true},
                                 {"properties", json::array({prop("FollowCamera.target", "object", 1)})}},
                                {{"id", 3}, {"name", "not"}, {"x", 0}, {"y", 0}, {"width", 10}, {"height", 10}}});
    return {{"type", "map"},
            {"orientation", "orthogonal"},
            {"infinite", false},
            {"width", 8},
            {"height", 4},
            {"tilewidth", 64},
            {"tileheight", 64},
            {"tilesets", json::array({{{"firstgid", 1}, {"source", "t.tsj"}}})},
            {"layers", json::array({{{"name", "Arka"},
                                     {"type", "imagelayer"},
                                     {"image", "../sprites/bg.png"},
                                     {"parallaxx", 0.25},
                                     {"repeatx", true}},
                                    {{"name", "Zemin"},
                                     {"type", "tilelayer"},
                                     {"width", 8},
                                     {"height", 4},
                                     {"data", data},
                                     {"properties", json::array({prop("solid", "bool", true)})}},
                                    {{"name", "Nesneler"}, {"type", "objectgroup"}, {"objects", objects}}})}};
}

struct MapFixture {
    pz::test::TempDir dir;
    fs::path root{dir.path};

    MapFixture() {
        writeJson(root / "settings.json", {{"version", 1}});
        writeJson(root / "layers.json", {{"version", 1}, {"layers", {"Default", "Ground", "Player"}}});
        writeJson(root / "scenes/build.json", {{"version", 1}, {"scenes", {"Eski", "Harita"}}});
        writeJson(root / "scenes/Eski.json", {{"version", 1}, {"entities", json::array({{{"name", "Eski"}}})}});
        writeJson(root / "scenes/Harita.json",
                  {{"version", 1}, {"map", "levels/m.tmj"}, {"entities", json::array({{{"name", "Sahne"}}})}});
        writeJson(root / "templates/Kutu.json",
                  {{"version", 1},
                   {"entity",
                    {{"name", "Kutu"},
                     {"components", json::array({{{"type", "BoxCollider2D"}, {"fields", {{"isTrigger", true}}}},
                                                 {{"type", "NinjaKursunMove"}}})}}}});
        writeJson(root / "templates/Takip.json",
                  {{"version", 1},
                   {"entity", {{"name", "Takip"}, {"components", json::array({{{"type", "FollowCamera"}}})}}}});
        fs::create_directories(root / "sprites");
        fs::create_directories(root / "levels");
        fs::copy_file(fs::path(PZ_ASSETS_DIR) / "sprites/world/tiles/tileset.png", root / "sprites/tiles.png");
        fs::copy_file(fs::path(PZ_ASSETS_DIR) / "sprites/world/bg_far.png", root / "sprites/bg.png");
        writeJson(root / "levels/t.tsj", baseTileset());
        writeMap(baseMap());
    }
    void writeMap(const json& m) { writeJson(root / "levels/m.tmj", m); }
    std::string mapFile() const { return (root / "levels/m.tmj").lexically_normal().string(); }
};

/// A harness started in the scene "Eski", on the fixture's assets.
struct MapLoaderTest : ::testing::Test {
    MapFixture fx;
    std::unique_ptr<pz::test::Harness> h;
    void SetUp() override {
        pz::test::HarnessOptions o;
        o.assetsDir = fx.root.string();
        o.scene = "Eski";
        h = std::make_unique<pz::test::Harness>(o);
    }
    /// Tileset `t` and map `m` written, then the scene "Harita" loaded: its error, "" when it loaded.
    std::string loadError(const json& t, const json& m) {
        writeJson(fx.root / "levels/t.tsj", t);
        fx.writeMap(m);
        try {
            h->rt().scenes.loadNow("Harita");
        } catch (const pz::LoadError& e) {
            return e.what();
        }
        return "";
    }
};

}  // namespace maptest
