// Every component a scene or template file may name, one line each.
#include "app/runtime.h"
#include "platform/scene/registry.h"

namespace pz {

void registerAllComponents() {
    Registry& reg = Registry::get();
    (void)reg;
}

}  // namespace pz
