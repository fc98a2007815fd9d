/*
 * Binds two component types to string names, each spelled like its C++ type.
 */
#include "platform/tilemap/tilemap_components.h"

#include "platform/scene/registry.h"
#include "platform/tilemap/map_layers.h"

namespace pz {

void registerTilemapComponents(Registry& reg) {
    reg.add<ParallaxImage>("ParallaxImage");
    reg.add<TileLayer>("TileLayer");
}

}  // namespace pz
