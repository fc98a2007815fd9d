#include "demo/demo_components.h"

#include "demo/demo_label.h"
#include "platform/scene/registry.h"

void registerDemoComponents(pz::Registry& reg) { reg.add<::DemoLabel>("DemoLabel"); }
