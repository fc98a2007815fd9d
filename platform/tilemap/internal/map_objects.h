#pragma once
// Internal to pz_tilemap: what the map builder turns each Tiled object into, apart from the
// building itself.
#include <map>
#include <string>

#include "platform/scene/loader.h"
#include "platform/tilemap/tiled_map.h"

namespace pz {

/// The map file and layer (and object) an error is about.
std::string where(const TiledMap& map, const std::string& layer, const TiledObject* o = nullptr);

/// The entity node of object `o`: its template (the class), position, rotation, visibility and
/// the component fields its "Component.field" properties set. `objectPaths` maps Tiled ids to
/// entity paths, for object properties; an id it lacks comes out as "#missing object N".
json objectNode(const TiledMap& map, const std::map<int, std::string>& objectPaths, const TiledLayer& l,
                const TiledObject& o);

}  // namespace pz
