#pragma once
// Registers the sound components under the names scene and template files use.
namespace pz {

class Registry;
void registerAudioComponents(Registry& reg);

}  // namespace pz
