#pragma once
// Registers the tile map components under the names scene and template files use.
namespace pz {

class Registry;
void registerTilemapComponents(Registry& reg);

}  // namespace pz
