#pragma once
// A Tiled map as entities under one root "Map": each layer an entity named after it.
//  - tile layers draw as chunk textures; their solid tiles (layer property "solid", or a
//    tileset's or tile's "solid") become merged static boxes on the layer's entity, tagged by
//    the layer property "tag" (default "Ground") on the physics layer "layer" (default
//    "Ground"); "components" (comma-separated) adds components to it, such as a wall that
//    stops bullets.
//  - object layers spawn templates: an object's class (or type) names assets/templates/NAME,
//    its name and position carry over, and properties "Component.field" set fields through
//    the same field writers as scene files ("tag", "layer", "active" set the entity's own).
//  - image layers are parallax backgrounds (Tiled's parallax factors and repeat flags).
// World units: map property "pixelsPerUnit" (default one tile per unit), origin at the map's
// bottom-left corner.
#include <string>

#include "platform/scene/loader.h"
#include "platform/tilemap/tiled_map.h"

namespace pz {

/// Builds a map read from assets/`mapPath`; throws LoadError naming file, layer and object and
/// leaves nothing behind.
Entity& buildTiledMap(const std::string& mapPath, ReadContext& ctx);
/// The same from map data already read (tests, the benchmark).
Entity& buildTiledMap(const TiledMap& map, ReadContext& ctx);

/// Forgets the images and chunks kept for reloads of the same map (tests, the benchmark).
void clearTiledMapCache();

/// Lets scene files name maps ("map": "levels/GEZI.tmj").
void registerTiledMaps();

/// Tiles per chunk side: small enough that the sky between pieces costs no texture.
constexpr int kChunkTiles = 8;

}  // namespace pz
