#pragma once
// Tiled maps in their JSON form: a .tmj map with external .tsj tilesets, orthogonal and finite.
// Read into plain data here; map_builder.h turns it into entities. Every error is a
// LoadError naming the file, then the layer and object where it applies.
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/math.h"

namespace pz {

/// What a map and its tilesets may hold: what the tile blit and the atlas can take, and caps on
/// the counts that are the cost of a load (README, "Bounds on what the game reads").
namespace tiled_limits {
inline constexpr int kMaxTileSide = 1024;               // a tile's width or height, pixels
inline constexpr int kMaxImageSide = 16384;             // an atlas image's width or height, pixels
inline constexpr int kMaxTileCount = 65536;             // tiles in one tileset
inline constexpr int kMaxTilesets = 64;                 // tilesets of one map
inline constexpr int kMaxMapSide = 4096;                // a map's width or height, tiles
inline constexpr long long kMaxTileCells = 1 << 18;     // cells of all tile layers together
inline constexpr long long kMaxTilePixels = 256 << 20;  // pixels of all tile layers, as drawn
inline constexpr int kMaxLayers = 256;                  // layers of a map, groups included
inline constexpr int kMaxObjects = 2000;                // objects of all object layers together
inline constexpr double kMinPixelsPerUnit = 0.01;       // the "pixelsPerUnit" properties
inline constexpr double kMaxPixelsPerUnit = 100000;
inline constexpr double kMaxParallax = 100;  // a layer's parallax factor, its groups' included
}  // namespace tiled_limits

/// A custom property as Tiled writes it: {"name", "type", "value"}.
struct TiledProperty {
    std::string name;
    std::string type;  // bool, int, float, string, color, file, object
    nlohmann::json value;
};
using TiledProperties = std::vector<TiledProperty>;

const TiledProperty* findProperty(const TiledProperties& p, const std::string& name);
bool boolProperty(const TiledProperties& p, const std::string& name, bool def);
std::string stringProperty(const TiledProperties& p, const std::string& name, const std::string& def);
float floatProperty(const TiledProperties& p, const std::string& name, float def);

struct TiledTileset {
    int firstgid = 1;
    std::string source;     // the .tsj, as the map names it
    std::string file;       // full path of the .tsj
    std::string imageFile;  // full path of the atlas image
    int tileWidth = 0, tileHeight = 0, columns = 0, tileCount = 0;
    int margin = 0, spacing = 0;
    int imageWidth = 0, imageHeight = 0;  // as declared; 0 when the tileset does not say
    TiledProperties properties;
    std::vector<TiledProperties> tileProperties;  // by local id; empty when none
    bool tileSolid(int localId) const;
};

struct TiledObject {
    int id = 0;
    std::string name;
    std::string cls;  // "class" (Tiled 1.9+) or "type" (older)
    float x = 0, y = 0, width = 0, height = 0, rotation = 0;
    uint32_t gid = 0;
    bool point = false;
    bool visible = true;
    TiledProperties properties;
};

struct TiledLayer {
    enum Kind { Tiles, Objects, Image, Group } kind = Tiles;
    std::string name;
    std::string path;  // "Ground" or "Group/Ground", for error lines
    bool visible = true;
    float opacity = 1;
    float offsetX = 0, offsetY = 0;
    float parallaxX = 1, parallaxY = 1;
    TiledProperties properties;
    // tiles
    int width = 0, height = 0;
    std::vector<uint32_t> data;  // gids with their flip bits
    // objects
    std::vector<TiledObject> objects;
    // image
    std::string imageFile;  // full path
    bool repeatX = false, repeatY = false;
};

struct TiledMap {
    std::string file;
    int width = 0, height = 0;  // tiles
    int tileWidth = 0, tileHeight = 0;
    TiledProperties properties;
    std::vector<TiledTileset> tilesets;
    std::vector<TiledLayer> layers;  // groups flattened, in drawing order
    // What the file asked for so far, against tiled_limits.
    long long tileCells = 0, tilePixels = 0, objectCount = 0;
    int layerCount = 0;
    /// Highest gid any tileset covers.
    uint32_t maxGid() const;
    /// The tileset of a gid (flip bits already cleared), or null.
    const TiledTileset* tilesetOf(uint32_t gid) const;
    /// Pixels per world unit: the map property "pixelsPerUnit", else one tile is one unit.
    float pixelsPerUnit() const;
    /// A point in map pixels (y down) as a world position (y up, origin bottom-left).
    Vec2 toWorld(float px, float py) const;
};

/// The flip bits Tiled keeps in the top of a gid.
constexpr uint32_t kTiledFlipH = 0x80000000u, kTiledFlipV = 0x40000000u, kTiledFlipD = 0x20000000u,
                   kTiledRotHex = 0x10000000u;
constexpr uint32_t kTiledGidMask = 0x0fffffffu;

/// Reads and checks a map and its tilesets; throws LoadError.
TiledMap readTiledMap(const std::string& fullPath);

}  // namespace pz
