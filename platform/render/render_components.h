#pragma once
// Registers the drawing components under the names scene and template files use.
namespace pz {

class Registry;
void registerRenderComponents(Registry& reg);

}  // namespace pz
