// Every component a scene or template file may name, one line each.
#include "app/runtime.h"
#include "platform/audio/audio_source.h"
#include "platform/scene/registry.h"

namespace pz {

void registerAllComponents() {
    Registry& reg = Registry::get();
    // platform
    reg.add<AudioSource>("AudioSource");
}

}  // namespace pz
