#pragma once
// Registers the UI components under the names scene and template files use.
namespace pz {

class Registry;
void registerUiComponents(Registry& reg);

}  // namespace pz
