#pragma once
// Registers the animation components under the names scene and template files use.
namespace pz {

class Registry;
void registerAnimComponents(Registry& reg);

}  // namespace pz
