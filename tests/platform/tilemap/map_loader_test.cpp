// Tiled maps as scenes name them: tiles drawn as chunks, merged colliders, spawned templates
// with their properties as fields, parallax image layers; and a broken map that names file,
// layer and object and leaves the player where they were.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "hero/hero_bullets.h"
#include "platform/engine/layers.h"
#include "platform/physics/box_collider2d.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/render/camera.h"
#include "platform/render/follow_camera.h"
#include "platform/render/renderer.h"
#include "platform/tilemap/map_builder.h"
#include "platform/tilemap/map_layers.h"
#include "tests/platform/tilemap/map_fixture.h"

namespace pz {
namespace {

using maptest::json;
using maptest::prop;

using MapLoader = maptest::MapLoaderTest;

TEST_F(MapLoader, TilesObjectsAndImagesBecomeEntities) {
    h->loadScene("Harita");
    ASSERT_EQ(h->rt().scenes.activeName(), "Harita");
    // Tiles: drawn as one chunk; the floor and the ledge are two boxes, on the ground layer.
    Entity& zemin = h->at("Map/Zemin");
    auto* tiles = zemin.getComponent<TileLayer>();
    ASSERT_NE(tiles, nullptr);
    EXPECT_EQ(tiles->chunks.size(), 1u);
    // Baked when first drawn, at the scale of the view: 8 tiles of 64 pixels at the map's own.
    TileLayer::Chunk& chunk = tiles->chunks[0];
    EXPECT_EQ(chunk.sprite, nullptr);
    float ppu = 8 * 64 / chunk.size.x;
    Sprite* own = tiles->picture(chunk, ppu);
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->width, 8 * 64);
    EXPECT_EQ(tiles->picture(chunk, ppu), own) << "kept while in use";
    Sprite* half = tiles->picture(chunk, ppu / 2);
    ASSERT_NE(half, nullptr);
    EXPECT_EQ(half->width, 4 * 64) << "a new scale bakes again";
    EXPECT_EQ(tiles->bakedBytes(), size_t(4 * 64) * size_t(half->height) * 4);
    auto boxes = zemin.getComponents<BoxCollider2D>();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(zemin.tag, "Ground");
    EXPECT_EQ(zemin.layer, Layers::index("Ground"));
    // y up from the map's bottom: the ledge (row 2, x 5..7) sits on the floor (row 3).
    EXPECT_EQ(boxes[0]->size, (Vec2{3, 1}));
    EXPECT_EQ(boxes[0]->offset, (Vec2{6.5f, 1.5f}));
    EXPECT_EQ(boxes[1]->size, (Vec2{8, 1}));
    EXPECT_EQ(boxes[1]->offset, (Vec2{4, 0.5f}));

    // Objects: template by type, name, centre of the rectangle, properties as fields, the
    // rectangle sizing the template's box, an object reference as an entity reference.
    Entity& kutu = h->at("Map/Nesneler/Kutu1");
    EXPECT_EQ(kutu.transform.position(), (Vec2{2.5f, 2.75f}));
    EXPECT_EQ(kutu.tag, "Enemy");
    auto* move = kutu.getComponent<NinjaKursunMove>();
    ASSERT_NE(move, nullptr);
    EXPECT_FLOAT_EQ(move->speed, 3.5f);
    EXPECT_FALSE(move->direction);
    EXPECT_EQ(kutu.getComponent<BoxCollider2D>()->size, (Vec2{1, 0.5f}));
    auto& cam = h->get<FollowCamera>("Map/Nesneler/Kamera");
    EXPECT_EQ(cam.target.get(), &kutu);
    EXPECT_EQ(cam.entity().transform.position(), (Vec2{5, 3.5f}));
    // An object with no class is a designer's note: nothing spawns.
    EXPECT_EQ(h->engine().findPath("Map/Nesneler/not"), nullptr);

    // Image layer: a parallax background; factor 0.25 follows the camera three quarters of the way.
    auto& bg = h->get<ParallaxImage>("Map/Arka");
    EXPECT_TRUE(bg.repeatX);
    EXPECT_EQ(bg.parallax, (Vec2{0.25f, 1}));
    Vec2 at0 = bg.placedAt({0, 2}), at8 = bg.placedAt({8, 2});
    EXPECT_FLOAT_EQ(at8.x - at0.x, 6);
    EXPECT_FLOAT_EQ(at8.y, at0.y);
    // Map layers draw under the scene's sprites.
    EXPECT_LT(bg.sortingOrder, tiles->sortingOrder);
    EXPECT_LT(tiles->sortingOrder, 0);
    // The scene's own entities are there too, and the old scene is gone.
    EXPECT_NE(h->engine().findPath("Sahne"), nullptr);
    EXPECT_EQ(h->engine().findPath("Eski"), nullptr);
}

TEST_F(MapLoader, BrokenMapsNameFileLayerAndObjectAndKeepThePlayerWhereTheyWere) {
    struct Case {
        const char* name;
        std::function<void(json&)> breakIt;
        std::vector<std::string> says;
    };
    auto objectProps = [](json& m) -> json& { return m["layers"][2]["objects"][0]["properties"]; };
    const Case cases[] = {
        {"missing tileset",
         [](json& m) { m["tilesets"][0]["source"] = "yok.tsj"; },
         {"m.tmj", "tileset \"yok.tsj\" not found"}},
        {"unknown template class",
         [](json& m) { m["layers"][2]["objects"][0]["type"] = "Bilinmeyen"; },
         {"m.tmj", "layer \"Nesneler\"", "object 1 \"Kutu1\"", "class \"Bilinmeyen\" names no template"}},
        {"property value of another type than Tiled's",
         [&](json& m) { objectProps(m)[0] = prop("NinjaKursunMove.speed", "float", "hızlı"); },
         {"m.tmj", "layer \"Nesneler\"", "object 1 \"Kutu1\"", "NinjaKursunMove.speed"}},
        {"property of the wrong type for the field",
         [&](json& m) { objectProps(m)[0] = prop("NinjaKursunMove.speed", "string", "hızlı"); },
         {"layer \"Nesneler\"", "object 1 \"Kutu1\"", "NinjaKursunMove.speed", "expected a number"}},
        {"unknown field",
         [&](json& m) { objectProps(m)[0] = prop("NinjaKursunMove.hiz", "float", 1.0); },
         {"object 1 \"Kutu1\"", "NinjaKursunMove.hiz", "unknown field"}},
        {"property that names no field",
         [&](json& m) { objectProps(m)[0] = prop("hiz", "float", 1.0); },
         {"object 1 \"Kutu1\"", "expected Component.field"}},
        {"reference to a missing object",
         [](json& m) { m["layers"][2]["objects"][1]["properties"][0] = prop("FollowCamera.target", "object", 77); },
         {"object 2 \"Kamera\"", "missing object 77"}},
        {"tile id out of range",
         [](json& m) { m["layers"][1]["data"][9] = 99; },
         {"m.tmj", "layer \"Zemin\"", "tile id 99 at (1, 1)", "highest is 16"}},
        {"tile data of the wrong size",
         [](json& m) { m["layers"][1]["data"].erase(0); },
         {"layer \"Zemin\"", "31 entries"}},
        {"infinite map", [](json& m) { m["infinite"] = true; }, {"m.tmj", "infinite maps are not supported"}},
        {"another orientation", [](json& m) { m["orientation"] = "isometric"; }, {"only orthogonal maps"}},
        {"missing image",
         [](json& m) { m["layers"][0]["image"] = "../sprites/yok.png"; },
         {"layer \"Arka\"", "not found"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        json m = maptest::baseMap();
        c.breakIt(m);
        Templates::clear();
        const std::string error = loadError(maptest::baseTileset(), m);
        ASSERT_FALSE(error.empty()) << "the broken map loaded";
        for (const std::string& s : c.says) EXPECT_NE(error.find(s), std::string::npos) << error;
        // The player stays in the scene they were in, and nothing of the map is left behind.
        EXPECT_EQ(h->rt().scenes.activeName(), "Eski");
        EXPECT_NE(h->engine().findPath("Eski"), nullptr);
        EXPECT_EQ(h->engine().findPath("Map"), nullptr);
        EXPECT_EQ(h->engine().findPath("Sahne"), nullptr);
    }
    // A scene load by the game (not at start-up) logs it and stays too.
    h->rt().scenes.loadScene("Harita");
    h->frames(1);
    EXPECT_TRUE(h->logged("scene load failed"));
    EXPECT_EQ(h->rt().scenes.activeName(), "Eski");
}

// A path the file system refuses (longer than a name may be) is a refusal naming the map, not an
// exception of the file system's own.
TEST_F(MapLoader, AnImagePathTooLongForTheFileSystemIsANamedRefusal) {
    maptest::writeJson(fx.root / "levels/t.tsj", {{"type", "tileset"},
                                                  {"tilewidth", 64},
                                                  {"tileheight", 64},
                                                  {"tilecount", 16},
                                                  {"columns", 4},
                                                  {"image", std::string(70000, 'a') + ".png"}});
    std::string error;
    try {
        h->rt().scenes.loadNow("Harita");
    } catch (const LoadError& e) {
        error = e.what();
    }
    EXPECT_NE(error.find("t.tsj"), std::string::npos) << error;
    EXPECT_NE(error.find("\"image\": path"), std::string::npos) << error;
    EXPECT_NE(error.find("(70"), std::string::npos) << "the length, not the whole path: " << error;
    EXPECT_LT(error.size(), 1000u);
    EXPECT_EQ(h->rt().scenes.activeName(), "Eski");
}

// Counts that are the cost of a load are capped, so a file within the size bound cannot take
// minutes: object layers copied thousands of times, thousands of layers.
TEST_F(MapLoader, MapsPastTheLayerAndObjectCapsAreRefused) {
    json many = maptest::baseMap();
    json layer = many["layers"][2];
    for (int i = 0; i < 300; ++i) many["layers"].push_back(layer);
    fx.writeMap(many);
    try {
        h->rt().scenes.loadNow("Harita");
        ADD_FAILURE() << "300 layers loaded";
    } catch (const LoadError& e) {
        EXPECT_NE(std::string(e.what()).find("more than 256 layers"), std::string::npos) << e.what();
    }
    json crowded = maptest::baseMap();
    json objects = json::array();
    for (int i = 0; i < 2001; ++i) objects.push_back({{"id", 100 + i}, {"x", 0}, {"y", 0}});
    crowded["layers"][2]["objects"] = objects;
    fx.writeMap(crowded);
    try {
        h->rt().scenes.loadNow("Harita");
        ADD_FAILURE() << "2001 objects loaded";
    } catch (const LoadError& e) {
        EXPECT_NE(std::string(e.what()).find("2001 objects, more than 2000"), std::string::npos) << e.what();
    }
}

TEST_F(MapLoader, ABodySlidingAlongMergedTilesMeetsNoSeam) {
    // A floor 40 tiles long, two thick, under a box that is pushed along it.
    json m = maptest::baseMap();
    m["width"] = 40;
    json data = json::array();
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 40; ++x) data.push_back(y >= 2 ? 5 : 0);
    m["layers"][1]["width"] = 40;
    m["layers"][1]["data"] = data;
    m["layers"][2]["objects"] = json::array();
    fx.writeMap(m);
    h->loadScene("Harita");
    ASSERT_EQ(h->at("Map/Zemin").getComponents<BoxCollider2D>().size(), 1u);

    Entity& e = h->engine().createEntity("Kizak");
    e.transform.setPosition({1, 2.5f});
    auto& rb = e.addComponent<Rigidbody2D>();
    rb.freezeRotation = true;
    auto& box = e.addComponent<BoxCollider2D>();
    box.size = {0.5f, 0.5f};
    box.friction = 0;
    h->engine().awaken(e);
    h->frames(20);  // settles
    float lowest = e.transform.position().y, highest = lowest;
    for (int i = 0; i < 400; ++i) {
        rb.setVelocity({4, rb.velocity().y});
        h->engine().physicsSteps(1);
        lowest = std::min(lowest, e.transform.position().y);
        highest = std::max(highest, e.transform.position().y);
        ASSERT_GT(rb.velocity().x, 3.9f) << "caught at x " << e.transform.position().x;
    }
    EXPECT_GT(e.transform.position().x, 30);
    EXPECT_LT(highest - lowest, 0.01f);
}

TEST_F(MapLoader, ALongMapBakesOnlyTheChunksNearTheView) {
    // A floor 800 tiles long (100 chunks) under a camera that flies along it.
    json m = maptest::baseMap();
    const int width = 800;
    m["width"] = width;
    json data = json::array();
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < width; ++x) data.push_back(y >= 2 ? 5 : 0);
    m["layers"][1]["width"] = width;
    m["layers"][1]["data"] = data;
    m["layers"][2]["objects"] = json::array();
    fx.writeMap(m);
    h->loadScene("Harita");
    auto* tiles = h->at("Map/Zemin").getComponent<TileLayer>();
    ASSERT_NE(tiles, nullptr);
    ASSERT_EQ(tiles->chunks.size(), size_t(width / kChunkTiles));
    Entity& cam = h->engine().createEntity("Kamera");
    cam.addComponent<Camera>();
    h->engine().awaken(cam);
    Renderer& r = *Renderer::current();
    float ppu = r.view().pixelsPerUnit();
    size_t most = 0;
    for (float x = 0; x < tiles->chunks.back().center.x; x += 3) {
        cam.transform.setPosition({x, 1});
        r.renderNow();
        most = std::max(most, tiles->bakedBytes());
        for (auto& c : tiles->chunks) {
            float off = std::fabs(c.center.x - x);
            // In view: baked at the view's scale; far behind: dropped (beyond the bound).
            if (off < 2) {
                ASSERT_NE(c.sprite, nullptr) << "chunk at " << c.center.x << ", camera at " << x;
                EXPECT_FLOAT_EQ(c.bakedPpu, ppu);
                EXPECT_EQ(c.sprite->width, int(std::lround(c.size.x * ppu)));
            }
        }
    }
    EXPECT_LE(most, TileLayer::kMaxBakedBytes + size_t(2 * kChunkTiles * 64) * size_t(2 * kChunkTiles * 64) * 4);
    size_t baked = 0;
    for (auto& c : tiles->chunks) baked += c.sprite ? 1 : 0;
    EXPECT_LT(baked, tiles->chunks.size() / 2) << "the chunks behind the view were kept";
    // What a frame draws shows the floor's tiles, not the background.
    cam.transform.setPosition({20, 1});
    r.renderNow();
    Vec2 floor = r.view().worldToScreen({20, tiles->chunks[0].center.y - 0.5f});
    Vec2 sky = r.view().worldToScreen({20, tiles->chunks[0].center.y + 3});
    EXPECT_NE(r.pixel(int(floor.x), int(floor.y)), r.pixel(int(sky.x), int(sky.y)));
}

}  // namespace
}  // namespace pz
