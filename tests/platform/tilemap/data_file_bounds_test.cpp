// What data files may name and hold: every path inside the assets folder (no "..", absolute
// path, link out, device or NUL, whoever names it), the Tiled numbers and gid ranges, the
// tileset's image as it really is, and errors that blame the file holding the bad value.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <functional>

#include "platform/ui/text_pages.h"
#include "tests/platform/tilemap/map_fixture.h"

namespace pz {
namespace {

using maptest::json;
using maptest::prop;
namespace fs = std::filesystem;

struct DataFiles : ::testing::Test {
    maptest::MapFixture fx;
    test::TempDir outside;  // a folder beside the assets, which no data file may reach
    std::unique_ptr<test::Harness> h;
    void SetUp() override {
        test::HarnessOptions o;
        o.assetsDir = fx.root.string();
        o.scene = "Eski";
        h = std::make_unique<test::Harness>(o);
    }
    // The scene's load error, "" when it loaded; the player must stay where they were.
    std::string loadError(const std::string& scene) {
        Templates::clear();
        Assets::clear();
        try {
            h->rt().scenes.loadNow(scene);
        } catch (const LoadError& e) {
            EXPECT_EQ(h->rt().scenes.activeName(), "Eski");
            return e.what();
        }
        h->rt().scenes.loadNow("Eski");
        return "";
    }
    json tileset() const { return maptest::baseTileset(); }
};

TEST_F(DataFiles, PathsOutOfTheAssetsAreRefusedNamingTheFileAndTheField) {
    // What the paths below lead to: a file outside, a link to it, a pipe (opening it would
    // wait for ever), and a link inside, which is fine.
    std::ofstream(outside.path + "/secret.png") << "root:x:0:0";
    fs::create_symlink(outside.path + "/secret.png", fx.root / "sprites/out.png");
    ASSERT_EQ(::mkfifo((fx.root / "sprites/pipe.png").c_str(), 0600), 0);
    fs::create_symlink(fx.root / "sprites/tiles.png", fx.root / "sprites/alias.png");

    struct Path {
        const char* name;
        std::string fromAssets;  // relative ones: from the assets folder, made relative to the namer
        const char* says;
    };
    const Path paths[] = {
        {"dot-dot", "../../../../../../../etc/passwd", "leads out of the assets folder"},
        {"absolute", "/etc/passwd", "is absolute"},
        {"a device", "/dev/zero", "is absolute"},
        {"a link out", "sprites/out.png", "leads out of the assets folder"},
        {"a pipe", "sprites/pipe.png", "names a device or special file"},
        {"a folder", "sprites", "names a folder"},
        {"a NUL", std::string("sprites/tiles.png\0.png", 22), "holds a NUL byte"},
    };
    struct Namer {
        const char* name;
        bool fromLevels;  // the path is relative to levels/ (Tiled's files name files beside them)
        std::function<std::string(const std::string& path)> name_;  // writes the path, gives the error
        std::vector<std::string> says;                              // the file and the field
    };
    auto scene = [&](json entity) {
        maptest::writeJson(fx.root / "scenes/Yol.json", {{"version", 1}, {"entities", json::array({entity})}});
        return loadError("Yol");
    };
    auto map = [&](std::function<void(json&)> f) {
        json m = maptest::baseMap();
        f(m);
        fx.writeMap(m);
        return loadError("Harita");
    };
    const Namer namers[] = {
        {"a scene's sprite field",
         false,
         [&](const std::string& p) {
             return scene({{"name", "Resim"},
                           {"components", json::array({{{"type", "SpriteRenderer"}, {"fields", {{"sprite", p}}}}})}});
         },
         {"Yol.json", "entity \"Resim\"", "field \"SpriteRenderer.sprite\""}},
        {"a scene's map",
         false,
         [&](const std::string& p) {
             maptest::writeJson(fx.root / "scenes/Yol.json", {{"version", 1}, {"map", p}, {"entities", json::array()}});
             return loadError("Yol");
         },
         {"Yol.json", "field \"map\""}},
        {"a map's tileset",
         true,
         [&](const std::string& p) { return map([&](json& m) { m["tilesets"][0]["source"] = p; }); },
         {"m.tmj", "\"source\""}},
        {"a tileset's image",
         true,
         [&](const std::string& p) {
             json t = tileset();
             t["image"] = p;
             maptest::writeJson(fx.root / "levels/t.tsj", t);
             std::string error = map([](json&) {});
             maptest::writeJson(fx.root / "levels/t.tsj", tileset());
             return error;
         },
         {"t.tsj", "\"image\""}},
        {"a map's image layer",
         true,
         [&](const std::string& p) { return map([&](json& m) { m["layers"][0]["image"] = p; }); },
         {"m.tmj", "layer \"Arka\"", "\"image\""}},
        {"an object's file property",
         true,
         [&](const std::string& p) {
             return map([&](json& m) {
                 m["layers"][2]["objects"][0]["properties"][0] = prop("NinjaKursunMove.speed", "file", p);
             });
         },
         {"m.tmj", "object 1 \"Kutu1\"", "property \"NinjaKursunMove.speed\""}},
        {"a page's picture",
         false,
         [&](const std::string& p) {
             json pages = {{"version", 1},
                           {"languages", {"tr"}},
                           {"pages", {{"P", json::array({{{"kind", "image"}, {"sprite", p}, {"height", 10}}})}}}};
             try {
                 TextPages::parse(pages.dump(), "sayfalar.json");
             } catch (const std::exception& e) {
                 return std::string(e.what());
             }
             return std::string();
         },
         {"sayfalar.json", "page \"P\", block 1"}},
    };
    for (const Namer& n : namers)
        for (const Path& p : paths) {
            SCOPED_TRACE(std::string(n.name) + ", " + p.name);
            std::string path = p.fromAssets;
            if (n.fromLevels && path[0] != '/') path = "../" + path;
            const std::string error = n.name_(path);
            ASSERT_FALSE(error.empty()) << "loaded";
            EXPECT_NE(error.find(p.says), std::string::npos) << error;
            for (const std::string& s : n.says) EXPECT_NE(error.find(s), std::string::npos) << error;
            EXPECT_EQ(error.find("root:"), std::string::npos) << "the file was read: " << error;
        }
    // A link that stays inside the assets folder is a path like any other.
    fx.writeMap(maptest::baseMap());
    json t = tileset();
    t["image"] = "../sprites/alias.png";
    maptest::writeJson(fx.root / "levels/t.tsj", t);
    EXPECT_EQ(loadError("Harita"), "");
}

// Numbers a float cannot carry or the drawing cannot use, gid ranges two tilesets share, a
// declared image size the image does not have, and NUL in a name: each refused at its file and
// field (±1e6 and the pixelsPerUnit bounds are the README's).
TEST_F(DataFiles, TiledNumbersGidRangesImageSizesAndNulsAreRefusedAtTheirField) {
    struct Case {
        const char* name;
        std::function<void(json& tileset, json& map)> breakIt;
        std::vector<std::string> says;
    };
    auto group = [](double offsetx, double parallaxx, json inner) {
        return json{{"name", "Grup"},
                    {"type", "group"},
                    {"offsetx", offsetx},
                    {"parallaxx", parallaxx},
                    {"layers", json::array({inner})}};
    };
    const Case cases[] = {
        {"pixelsPerUnit past a float",
         [](json&, json& m) { m["properties"] = json::array({prop("pixelsPerUnit", "float", 1e39)}); },
         {"m.tmj", "property \"pixelsPerUnit\" is 1e+39"}},
        {"pixelsPerUnit of a denormal",
         [](json&, json& m) { m["properties"] = json::array({prop("pixelsPerUnit", "float", 1e-45)}); },
         {"m.tmj", "property \"pixelsPerUnit\"", "from 0.01 to 100000"}},
        {"pixelsPerUnit of none",
         [](json&, json& m) { m["properties"] = json::array({prop("pixelsPerUnit", "int", 0)}); },
         {"m.tmj", "property \"pixelsPerUnit\" is 0"}},
        {"an image layer's pixelsPerUnit",
         [](json&, json& m) { m["layers"][0]["properties"] = json::array({prop("pixelsPerUnit", "float", 1e-45)}); },
         {"m.tmj", "layer \"Arka\"", "property \"pixelsPerUnit\""}},
        {"a layer offset of 1e38",
         [](json&, json& m) { m["layers"][1]["offsetx"] = 1e38; },
         {"m.tmj", "layer \"Zemin\"", "\"offsetx\" is 1e+38"}},
        {"offsets that add up past the bound through a group",
         [&](json&, json& m) {
             json zemin = m["layers"][1];
             zemin["offsety"] = 0;
             zemin["offsetx"] = 6e5;
             m["layers"][1] = group(6e5, 1, zemin);
         },
         {"m.tmj", "layer \"Grup/Zemin\"", "\"offsetx\" with its groups'"}},
        {"parallax factors whose product runs away",
         [&](json&, json& m) {
             json arka = m["layers"][0];
             arka["parallaxx"] = 50;
             m["layers"][0] = group(0, 50, arka);
         },
         {"m.tmj", "layer \"Grup/Arka\"", "\"parallaxx\" with its groups' is 2500"}},
        {"an infinite parallax factor",
         [](json&, json& m) { m["layers"][0]["parallaxx"] = 1e39; },
         {"m.tmj", "\"parallaxx\" is 1e+39"}},
        {"an opacity past 1",
         [](json&, json& m) { m["layers"][1]["opacity"] = 2; },
         {"m.tmj", "\"opacity\" is 2; it must be from 0 to 1"}},
        {"an object at 1e39",
         [](json&, json& m) { m["layers"][2]["objects"][0]["x"] = 1e39; },
         {"m.tmj", "object 1 \"Kutu1\"", "\"x\" is 1e+39"}},
        {"a float property past the bound",
         [](json&, json& m) {
             m["layers"][2]["objects"][0]["properties"][0] = prop("NinjaKursunMove.speed", "float", 1e39);
         },
         {"m.tmj", "object 1 \"Kutu1\"", "property \"NinjaKursunMove.speed\" is 1e+39"}},
        {"a colour that is no colour",
         [](json&, json& m) {
             m["layers"][2]["objects"][0]["properties"][0] = prop("NinjaKursunMove.speed", "color", "#zzzzzz");
         },
         {"m.tmj", "object 1 \"Kutu1\"", "expected a colour"}},
        {"two tilesets at one firstgid",
         [](json&, json& m) {
             m["tilesets"].push_back({{"firstgid", 1}, {"source", "t.tsj"}});
         },
         {"m.tmj", "at \"firstgid\" 1 overlaps", "tiles take ids 1 to 16"}},
        {"a tileset starting inside another",
         [](json&, json& m) {
             m["tilesets"].push_back({{"firstgid", 10}, {"source", "t.tsj"}});
         },
         {"m.tmj", "at \"firstgid\" 10 overlaps"}},
        {"an overlap among tilesets listed out of order",
         [](json&, json& m) {
             m["tilesets"].push_back({{"firstgid", 40}, {"source", "t.tsj"}});
             m["tilesets"].push_back({{"firstgid", 10}, {"source", "t.tsj"}});
         },
         {"m.tmj", "at \"firstgid\" 10 overlaps", "tiles take ids 1 to 16"}},
        {"an object position that is no number",
         [](json&, json& m) { m["layers"][2]["objects"][0]["x"] = "sol"; },
         {"m.tmj", "object 1 \"Kutu1\"", "\"x\" must be a number, not \"sol\""}},
        {"a declared width the image does not have",
         [](json& t, json&) {
             t["imagewidth"] = 16384;
             t["imageheight"] = 256;
         },
         {"t.tsj", "say 16384x256, but the image", "is 256x256"}},
        {"a declared height the image does not have",
         [](json& t, json&) {
             t["imagewidth"] = 256;
             t["imageheight"] = 512;
         },
         {"t.tsj", "say 256x512"}},
        {"more rows than the undeclared image holds",
         [](json& t, json&) { t["tilecount"] = 64; },
         {"t.tsj", "16 rows of 64x64 tiles do not fit the image"}},
        {"a NUL in a layer's name",
         [](json&, json& m) { m["layers"][1]["name"] = std::string("Ze\0min", 6); },
         {"m.tmj", "\"name\" holds a NUL byte"}},
        {"a NUL in an object's class",
         [](json&, json& m) { m["layers"][2]["objects"][0]["type"] = std::string("Ku\0tu", 5); },
         {"m.tmj", "object 1 \"Kutu1\"", "\"type\" holds a NUL byte"}},
        {"a NUL in a property's name",
         [](json&, json& m) {
             m["layers"][2]["objects"][0]["properties"][0] = prop(std::string("tag\0x", 5), "string", "A");
         },
         {"m.tmj", "a property's name holds a NUL byte"}},
        {"a NUL in a string property",
         [](json&, json& m) {
             m["layers"][2]["objects"][0]["properties"][2] = prop("tag", "string", std::string("En\0emy", 6));
         },
         {"m.tmj", "property \"tag\" holds a NUL byte"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        json t = tileset();
        json m = maptest::baseMap();
        c.breakIt(t, m);
        maptest::writeJson(fx.root / "levels/t.tsj", t);
        fx.writeMap(m);
        const std::string error = loadError("Harita");
        ASSERT_FALSE(error.empty()) << "the broken map loaded";
        for (const std::string& s : c.says) EXPECT_NE(error.find(s), std::string::npos) << error;
    }
    // The sizes the image really has load, and so do tilesets apart listed in any order.
    json t = tileset();
    t["imagewidth"] = 256;
    t["imageheight"] = 256;
    maptest::writeJson(fx.root / "levels/t.tsj", t);
    json m = maptest::baseMap();
    m["tilesets"] = json::array({{{"firstgid", 30}, {"source", "t.tsj"}}, {{"firstgid", 1}, {"source", "t.tsj"}}});
    fx.writeMap(m);
    EXPECT_EQ(loadError("Harita"), "");
}

// A bad value set by a map object is the map's fault, even where it is found after the map is
// built (a reference resolved with the scene, a field's check): the error starts with the .tmj.
TEST_F(DataFiles, WhatAMapObjectSetsIsBlamedOnTheMap) {
    maptest::writeJson(
        fx.root / "templates/Tabela.json",
        {{"version", 1},
         {"entity", {{"name", "Tabela"}, {"components", json::array({{{"type", "TutorialGosterim"}}})}}}});
    const std::string map = fx.mapFile();
    struct Case {
        const char* name;
        json property;
        const char* says;
    };
    const Case cases[] = {
        {"a reference to no entity", prop("FollowCamera.target", "string", "Yok/Yer"), "no entity at \"Yok/Yer\""},
        {"a value its field's check refuses", prop("TutorialGosterim.textKey", "string", "GEZI.yok"),
         "no text at \"GEZI.yok\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        json m = maptest::baseMap();
        json& o = m["layers"][2]["objects"][1];
        o["type"] = std::string(c.name).find("check") != std::string::npos ? "Tabela" : "Takip";
        o["properties"] = json::array({c.property});
        fx.writeMap(m);
        const std::string error = loadError("Harita");
        EXPECT_EQ(error.rfind(map + ":", 0), 0u) << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        EXPECT_EQ(error.find("Harita.json"), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace pz
