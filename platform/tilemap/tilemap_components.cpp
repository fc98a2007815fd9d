#include "platform/tilemap/tilemap_components.h"

#include "platform/tilemap/map_layers.h"
#include "platform/scene/registry.h"

namespace pz {

void registerTilemapComponents(Registry& reg) {
    reg.add<ParallaxImage>("ParallaxImage");
    reg.add<TileLayer>("TileLayer");
}

}  // namespace pz
