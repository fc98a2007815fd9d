// The numbers of a Tiled map and tileset: out of range ones refused naming the file, the field
// and the value; those at their edges loaded or refused as the edge says.
#include <gtest/gtest.h>

#include "platform/scene/loader.h"
#include "tests/platform/tilemap/map_fixture.h"

namespace pz {
namespace {

using maptest::json;
using maptest::prop;
using MapLoader = maptest::MapLoaderTest;

// Every integer a tileset or map gives is checked against what the tile blit and the atlas
// hold; a refusal names the file, the field and the value. ±2^31 margins once crashed the blit.
TEST_F(MapLoader, OutOfRangeTilesetAndMapNumbersAreRefusedNamingFileFieldAndValue) {
    struct Case {
        const char* name;
        std::function<void(json& tileset, json& map)> breakIt;
        std::vector<std::string> says;
    };
    const Case cases[] = {
        {"margin of 2^31", [](json& t, json&) { t["margin"] = 2147483648LL; }, {"t.tsj", "\"margin\" is 2147483648"}},
        {"margin of -2^31",
         [](json& t, json&) { t["margin"] = -2147483648LL; },
         {"t.tsj", "\"margin\" is -2147483648"}},
        {"spacing of 2^31",
         [](json& t, json&) { t["spacing"] = 2147483648LL; },
         {"t.tsj", "\"spacing\" is 2147483648"}},
        {"spacing of -2^31",
         [](json& t, json&) { t["spacing"] = -2147483648LL; },
         {"t.tsj", "\"spacing\" is -2147483648"}},
        {"margin past the image",
         [](json& t, json&) {
             t["margin"] = 200;
             t["imagewidth"] = 256;
         },
         {"t.tsj", "more than the image's width 256"}},
        {"tile width of 2^32",
         [](json& t, json&) { t["tilewidth"] = 4294967296LL; },
         {"t.tsj", "\"tilewidth\" is 4294967296"}},
        {"tile count past the image rows",
         [](json& t, json&) {
             t["tilecount"] = 64;
             t["imageheight"] = 256;
         },
         {"t.tsj", "16 rows of 64 pixels"}},
        {"firstgid past the flip bits",
         [](json&, json& m) { m["tilesets"][0]["firstgid"] = 268435450; },
         {"m.tmj", "passes the highest tile id"}},
        {"map width of 2^31", [](json&, json& m) { m["width"] = 2147483648LL; }, {"m.tmj", "\"width\" is 2147483648"}},
        {"tile gid of 2^33",
         [](json&, json& m) { m["layers"][1]["data"][3] = 8589934592LL; },
         {"m.tmj", "layer \"Zemin\"", "8589934592"}},
        {"object gid of 2^32",
         [](json&, json& m) { m["layers"][2]["objects"][2]["gid"] = 4294967297LL; },
         {"m.tmj", "object 3", "4294967297"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        json t = maptest::baseTileset(), m = maptest::baseMap();
        c.breakIt(t, m);
        const std::string error = loadError(t, m);
        ASSERT_FALSE(error.empty()) << "the broken map loaded";
        for (const std::string& s : c.says) EXPECT_NE(error.find(s), std::string::npos) << error;
        EXPECT_EQ(h->rt().scenes.activeName(), "Eski");
    }
}

// The tileset numbers at their edges: the least each may be loads and one less is refused; an
// absent margin is none; the rows the tiles take are counted up to a whole row.
TEST_F(MapLoader, TilesetNumbersAtTheirEdges) {
    struct Case {
        const char* name;
        std::function<void(json& tileset, json& map)> change;
        const char* says;  // empty: it loads
    };
    const Case cases[] = {
        {"firstgid 1", [](json&, json& m) { m["tilesets"][0]["firstgid"] = 1; }, ""},
        {"firstgid 0", [](json&, json& m) { m["tilesets"][0]["firstgid"] = 0; }, "\"firstgid\" is 0"},
        {"tile height 1", [](json& t, json&) { t["tileheight"] = 1; }, ""},
        {"tile height 0", [](json& t, json&) { t["tileheight"] = 0; }, "\"tileheight\" is 0"},
        {"one tile",
         [](json& t, json& m) {
             t["tilecount"] = 1;
             for (json& layer : m["layers"]) {
                 if (layer.contains("data"))
                     for (json& gid : layer["data"]) gid = gid == 0 ? 0 : 1;
                 if (layer.contains("objects"))
                     for (json& o : layer["objects"])
                         if (o.contains("gid")) o["gid"] = 1;
             }
         },
         ""},
        {"no tiles", [](json& t, json&) { t["tilecount"] = 0; }, "\"tilecount\" is 0"},
        {"no margin, the columns fill the width", [](json& t, json&) { t["imagewidth"] = 256; }, ""},
        {"four full rows fill the height", [](json& t, json&) { t["imageheight"] = 256; }, ""},
        {"a 17th tile starts a fifth row",
         [](json& t, json&) {
             t["tilecount"] = 17;
             t["imageheight"] = 256;
         },
         "5 rows of 64 pixels"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        json t = maptest::baseTileset(), m = maptest::baseMap();
        c.change(t, m);
        const std::string error = loadError(t, m);
        if (*c.says) {
            EXPECT_NE(error.find(c.says), std::string::npos) << "got: " << error;
        } else {
            EXPECT_EQ(error, "");
            EXPECT_EQ(h->rt().scenes.activeName(), "Harita");
        }
    }
}

}  // namespace
}  // namespace pz
