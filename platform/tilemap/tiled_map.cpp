#include "platform/tilemap/tiled_map.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <system_error>

#include "platform/scene/asset_path.h"
#include "platform/scene/loader.h"
#include "platform/tilemap/internal/tiled_read.h"

namespace pz {
namespace fs = std::filesystem;
using namespace tiled_limits;
using namespace tiled_read;
namespace {

// The properties the engine itself reads as numbers, held to what it can draw and place:
// a scale of 1e-45 pixels a unit would put a tile at infinity.
void checkScale(const TiledProperties& props, const Where& w) {
    if (const TiledProperty* p = findProperty(props, "pixelsPerUnit"))
        numberIn(p->value, "property \"pixelsPerUnit\"", w, kMinPixelsPerUnit, kMaxPixelsPerUnit);
}

// A file that `file` names at `field`, relative to its own folder, inside the assets folder.
std::string besideFile(const std::string& file, const std::string& rel, const Where& w, const char* field) {
    try {
        return assetPath(rel, fs::path(file).parent_path().string());
    } catch (const AssetPathError& e) {
        w.fail(std::string("\"") + field + "\": " + e.what());
    }
}

TiledTileset readTileset(const json& ref, const std::string& mapFile) {
    Where w{mapFile, "", ""};
    TiledTileset ts;
    if (!ref.is_object()) w.fail("a tileset entry must be an object");
    // Gids carry flip bits above kTiledGidMask; every tile of the set must stay below them.
    ts.firstgid = intIn(ref, "firstgid", w, 1, 1, kTiledGidMask, true);
    if (!ref.contains("source")) w.fail("tilesets must be external .tsj files (\"source\")");
    ts.source = stringOf(ref, "source", w);
    ts.file = besideFile(mapFile, ts.source, w, "source");
    if (!present(ts.file, w, "tileset"))
        w.fail("tileset \"" + shownPath(ts.source) + "\" not found (" + shownPath(ts.file) + ")");
    json doc = readJsonFile(ts.file);
    Where tw{ts.file, "", ""};
    if (!doc.is_object()) tw.fail("expected a tileset object");
    ts.tileWidth = intIn(doc, "tilewidth", tw, 0, 1, kMaxTileSide, true);
    ts.tileHeight = intIn(doc, "tileheight", tw, 0, 1, kMaxTileSide, true);
    ts.columns = intIn(doc, "columns", tw, 0, 1, kMaxImageSide, true);
    ts.tileCount = intIn(doc, "tilecount", tw, 0, 1, kMaxTileCount, true);
    ts.margin = intIn(doc, "margin", tw, 0, 0, kMaxImageSide);
    ts.spacing = intIn(doc, "spacing", tw, 0, 0, kMaxImageSide);
    if (ts.firstgid + (long long)ts.tileCount - 1 > kTiledGidMask)
        w.fail("\"firstgid\" " + std::to_string(ts.firstgid) + " with " + std::to_string(ts.tileCount) +
               " tiles passes the highest tile id " + std::to_string(kTiledGidMask));
    // The atlas the tiles are cut from: every tile's rectangle must lie inside the image.
    ts.imageWidth = intIn(doc, "imagewidth", tw, 0, 1, kMaxImageSide);
    ts.imageHeight = intIn(doc, "imageheight", tw, 0, 1, kMaxImageSide);
    const int imageWidth = ts.imageWidth ? ts.imageWidth : kMaxImageSide;
    const int imageHeight = ts.imageHeight ? ts.imageHeight : kMaxImageSide;
    const long long rows = (ts.tileCount + ts.columns - 1) / ts.columns;
    const long long usedWidth = ts.margin + ts.columns * (long long)(ts.tileWidth + ts.spacing) - ts.spacing;
    const long long usedHeight = ts.margin + rows * (ts.tileHeight + ts.spacing) - ts.spacing;
    if (usedWidth > imageWidth)
        tw.fail(std::to_string(ts.columns) + " columns of " + std::to_string(ts.tileWidth) + " pixels need " +
                std::to_string(usedWidth) + " pixels, more than the image's width " + std::to_string(imageWidth));
    if (usedHeight > imageHeight)
        tw.fail(std::to_string(rows) + " rows of " + std::to_string(ts.tileHeight) + " pixels need " +
                std::to_string(usedHeight) + " pixels, more than the image's height " + std::to_string(imageHeight));
    std::string image = stringOf(doc, "image", tw);
    if (image.empty()) tw.fail("only single-image tilesets are supported (\"image\")");
    ts.imageFile = besideFile(ts.file, image, tw, "image");
    if (!present(ts.imageFile, tw, "image")) tw.fail("image \"" + shownPath(image) + "\" not found");
    ts.properties = readProperties(doc, tw);
    if (auto it = doc.find("tiles"); it != doc.end()) {
        if (!it->is_array()) tw.fail("\"tiles\" must be an array");
        for (auto& t : *it) {
            if (!t.is_object()) tw.fail("a tile entry must be an object");
            int id = intOf(t, "id", tw, -1, true);
            if (id < 0 || id >= ts.tileCount) tw.fail("tile id " + std::to_string(id) + " is outside the tileset");
            if (ts.tileProperties.size() <= size_t(id)) ts.tileProperties.resize(size_t(ts.tileCount));
            ts.tileProperties[size_t(id)] = readProperties(t, tw);
        }
    }
    return ts;
}

// A gid belongs to one tileset: two sets whose ranges meet would each claim its tiles.
void checkGidRanges(const std::vector<TiledTileset>& sets, const Where& w) {
    std::vector<const TiledTileset*> order;
    for (const TiledTileset& t : sets) order.push_back(&t);
    std::sort(order.begin(), order.end(), [](auto* a, auto* b) { return a->firstgid < b->firstgid; });
    for (size_t i = 1; i < order.size(); ++i) {
        const TiledTileset &a = *order[i - 1], &b = *order[i];
        const long long last = a.firstgid + (long long)a.tileCount - 1;
        if (b.firstgid <= last)
            w.fail("tileset \"" + shownPath(b.source) + "\" at \"firstgid\" " + std::to_string(b.firstgid) +
                   " overlaps \"" + shownPath(a.source) + "\", whose " + std::to_string(a.tileCount) +
                   " tiles take ids " + std::to_string(a.firstgid) + " to " + std::to_string(last));
    }
}

TiledObject readObject(const json& o, Where w) {
    TiledObject ob;
    ob.id = intOf(o, "id", w, 0);
    ob.name = stringOf(o, "name", w);
    w.object = std::to_string(ob.id) + (ob.name.empty() ? "" : " \"" + ob.name + "\"");
    if (o.contains("template")) w.fail("object templates (.tx) are not supported; use a class");
    ob.cls = stringOf(o, "class", w, stringOf(o, "type", w));
    ob.x = floatOf(o, "x", w, 0);
    ob.y = floatOf(o, "y", w, 0);
    ob.width = floatOf(o, "width", w, 0);
    ob.height = floatOf(o, "height", w, 0);
    ob.rotation = floatOf(o, "rotation", w, 0);
    ob.point = boolOf(o, "point", w, false);
    ob.visible = boolOf(o, "visible", w, true);
    if (auto it = o.find("gid"); it != o.end()) {
        if (!it->is_number_unsigned() || it->get<uint64_t>() > UINT32_MAX)
            w.fail("\"gid\" must be a whole number from 0 to " + std::to_string(UINT32_MAX) + ", not " + shown(*it));
        ob.gid = it->get<uint32_t>();
    }
    ob.properties = readProperties(o, w);
    return ob;
}

void readLayers(const json& list, TiledMap& map, const std::string& prefix, Vec2 offset, Vec2 parallax) {
    Where w{map.file, "", ""};
    if (!list.is_array()) w.fail("\"layers\" must be an array");
    for (auto& l : list) {
        if (++map.layerCount > kMaxLayers)
            w.fail("the map has more than " + std::to_string(kMaxLayers) + " layers (groups included)");
        if (!l.is_object()) w.fail("a layer must be an object");
        TiledLayer layer;
        layer.name = stringOf(l, "name", w);
        layer.path = prefix.empty() ? layer.name : prefix + "/" + layer.name;
        w.layer = layer.path;
        std::string type = stringOf(l, "type", w);
        layer.visible = boolOf(l, "visible", w, true);
        layer.opacity = floatOf(l, "opacity", w, 1, 0, 1);
        // Groups add their offsets and multiply their factors: the sum and the product are
        // held to the same bounds, however deep the groups nest.
        const double m = kMaxFloatField, p = kMaxParallax;
        layer.offsetX = float(within(offset.x + floatOf(l, "offsetx", w, 0), "\"offsetx\" with its groups'", w, -m, m));
        layer.offsetY = float(within(offset.y + floatOf(l, "offsety", w, 0), "\"offsety\" with its groups'", w, -m, m));
        layer.parallaxX = float(
            within(parallax.x * floatOf(l, "parallaxx", w, 1, -p, p), "\"parallaxx\" with its groups'", w, -p, p));
        layer.parallaxY = float(
            within(parallax.y * floatOf(l, "parallaxy", w, 1, -p, p), "\"parallaxy\" with its groups'", w, -p, p));
        layer.properties = readProperties(l, w);
        checkScale(layer.properties, w);
        if (type == "group") {
            if (!l.contains("layers")) w.fail("a group needs \"layers\"");
            readLayers(l["layers"], map, layer.path, {layer.offsetX, layer.offsetY},
                       {layer.parallaxX, layer.parallaxY});
            continue;
        }
        if (type == "tilelayer") {
            layer.kind = TiledLayer::Tiles;
            if (l.contains("chunks")) w.fail("infinite maps are not supported");
            layer.width = intIn(l, "width", w, 0, 0, kMaxMapSide, true);
            layer.height = intIn(l, "height", w, 0, 0, kMaxMapSide, true);
            // Each cell is read and drawn: the cells and their pixels are the cost of the map.
            map.tileCells += (long long)layer.width * layer.height;
            map.tilePixels += (long long)layer.width * layer.height * map.tileWidth * map.tileHeight;
            if (map.tileCells > kMaxTileCells)
                w.fail("the tile layers have " + std::to_string(map.tileCells) + " cells, more than " +
                       std::to_string(kMaxTileCells));
            if (map.tilePixels > kMaxTilePixels)
                w.fail("the tile layers cover " + std::to_string(map.tilePixels) + " pixels, more than " +
                       std::to_string(kMaxTilePixels));
            if (std::string enc = stringOf(l, "encoding", w, "csv"); enc != "csv")
                w.fail("tile data must be stored as CSV (the layer uses \"" + enc + "\")");
            auto it = l.find("data");
            if (it == l.end() || !it->is_array()) w.fail("missing tile \"data\"");
            if (it->size() != size_t(layer.width) * size_t(layer.height))
                w.fail("tile data has " + std::to_string(it->size()) + " entries for " + std::to_string(layer.width) +
                       "x" + std::to_string(layer.height));
            layer.data.reserve(it->size());
            uint32_t maxGid = map.maxGid();
            for (size_t i = 0; i < it->size(); ++i) {
                const json& g = (*it)[i];
                if (!g.is_number_unsigned() || g.get<uint64_t>() > UINT32_MAX)
                    w.fail("tile data must be whole numbers from 0 to " + std::to_string(UINT32_MAX) + ", not " +
                           shown(g) + " at entry " + std::to_string(i));
                uint32_t gid = g.get<uint32_t>();
                uint32_t id = gid & kTiledGidMask;
                if (id > maxGid || (id != 0 && !map.tilesetOf(id)))
                    w.fail("tile id " + std::to_string(id) + " at (" + std::to_string(i % size_t(layer.width)) + ", " +
                           std::to_string(i / size_t(layer.width)) + ") is in no tileset (highest is " +
                           std::to_string(maxGid) + ")");
                layer.data.push_back(gid);
            }
        } else if (type == "objectgroup") {
            layer.kind = TiledLayer::Objects;
            auto it = l.find("objects");
            if (it == l.end() || !it->is_array()) w.fail("missing \"objects\"");
            map.objectCount += (long long)it->size();
            if (map.objectCount > kMaxObjects)
                w.fail("the map has " + std::to_string(map.objectCount) + " objects, more than " +
                       std::to_string(kMaxObjects));
            for (auto& o : *it) {
                if (!o.is_object()) w.fail("an object must be a JSON object");
                TiledObject ob = readObject(o, w);
                if (ob.gid && !map.tilesetOf(ob.gid & kTiledGidMask))
                    Where{map.file, layer.path, std::to_string(ob.id)}.fail(
                        "tile id " + std::to_string(ob.gid & kTiledGidMask) + " is in no tileset");
                layer.objects.push_back(std::move(ob));
            }
        } else if (type == "imagelayer") {
            layer.kind = TiledLayer::Image;
            std::string image = stringOf(l, "image", w);
            if (image.empty()) w.fail("an image layer needs an \"image\"");
            layer.imageFile = besideFile(map.file, image, w, "image");
            if (!present(layer.imageFile, w, "image")) w.fail("image \"" + shownPath(image) + "\" not found");
            layer.repeatX = boolOf(l, "repeatx", w, false);
            layer.repeatY = boolOf(l, "repeaty", w, false);
        } else {
            w.fail("unknown layer type \"" + type + "\"");
        }
        map.layers.push_back(std::move(layer));
    }
}

}  // namespace

const TiledProperty* findProperty(const TiledProperties& p, const std::string& name) {
    for (auto& x : p)
        if (x.name == name) return &x;
    return nullptr;
}
bool boolProperty(const TiledProperties& p, const std::string& name, bool def) {
    const TiledProperty* x = findProperty(p, name);
    return x && x->value.is_boolean() ? x->value.get<bool>() : def;
}
std::string stringProperty(const TiledProperties& p, const std::string& name, const std::string& def) {
    const TiledProperty* x = findProperty(p, name);
    return x && x->value.is_string() ? x->value.get<std::string>() : def;
}
float floatProperty(const TiledProperties& p, const std::string& name, float def) {
    const TiledProperty* x = findProperty(p, name);
    return x && x->value.is_number() ? x->value.get<float>() : def;
}

bool TiledTileset::tileSolid(int localId) const {
    if (boolProperty(properties, "solid", false)) return true;
    return localId >= 0 && size_t(localId) < tileProperties.size() &&
           boolProperty(tileProperties[size_t(localId)], "solid", false);
}

uint32_t TiledMap::maxGid() const {
    uint32_t m = 0;
    for (auto& t : tilesets) m = std::max(m, uint32_t(t.firstgid + t.tileCount - 1));
    return m;
}

const TiledTileset* TiledMap::tilesetOf(uint32_t gid) const {
    const TiledTileset* best = nullptr;
    for (auto& t : tilesets)
        if (int(gid) >= t.firstgid && (!best || t.firstgid > best->firstgid)) best = &t;
    if (best && int(gid) >= best->firstgid + best->tileCount) return nullptr;
    return best;
}

float TiledMap::pixelsPerUnit() const { return floatProperty(properties, "pixelsPerUnit", float(tileWidth)); }

Vec2 TiledMap::toWorld(float px, float py) const {
    float ppu = pixelsPerUnit();
    return {px / ppu, (float(height * tileHeight) - py) / ppu};
}

TiledMap readTiledMap(const std::string& fullPath) {
    TiledMap map;
    map.file = fullPath;
    Where w{fullPath, "", ""};
    if (!present(fullPath, w, "map")) w.fail("map not found");
    json doc = readJsonFile(fullPath);
    if (!doc.is_object() || stringOf(doc, "type", w) != "map") w.fail("not a Tiled map (\"type\": \"map\")");
    if (std::string o = stringOf(doc, "orientation", w); o != "orthogonal")
        w.fail("only orthogonal maps are supported (this one is \"" + o + "\")");
    if (boolOf(doc, "infinite", w, false)) w.fail("infinite maps are not supported");
    map.width = intIn(doc, "width", w, 0, 1, kMaxMapSide, true);
    map.height = intIn(doc, "height", w, 0, 1, kMaxMapSide, true);
    map.tileWidth = intIn(doc, "tilewidth", w, 0, 1, kMaxTileSide, true);
    map.tileHeight = intIn(doc, "tileheight", w, 0, 1, kMaxTileSide, true);
    map.properties = readProperties(doc, w);
    checkScale(map.properties, w);
    if (auto it = doc.find("tilesets"); it != doc.end()) {
        if (!it->is_array()) w.fail("\"tilesets\" must be an array");
        if (it->size() > size_t(kMaxTilesets))
            w.fail("the map has " + std::to_string(it->size()) + " tilesets, more than " +
                   std::to_string(kMaxTilesets));
        for (auto& t : *it) map.tilesets.push_back(readTileset(t, fullPath));
        checkGidRanges(map.tilesets, w);
    }
    if (!doc.contains("layers")) w.fail("missing \"layers\"");
    readLayers(doc["layers"], map, "", {0, 0}, {1, 1});
    return map;
}

}  // namespace pz
