#pragma once
// Registers the physics components under the names scene and template files use.
namespace pz {

class Registry;
void registerPhysicsComponents(Registry& reg);

}  // namespace pz
