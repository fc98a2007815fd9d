#include "platform/audio/audio_components.h"

#include "platform/audio/audio_source.h"
#include "platform/scene/registry.h"

namespace pz {

void registerAudioComponents(Registry& reg) { reg.add<AudioSource>("AudioSource"); }

}  // namespace pz
