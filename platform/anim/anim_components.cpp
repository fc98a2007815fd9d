#include "platform/anim/anim_components.h"

#include "platform/anim/animator.h"
#include "platform/scene/registry.h"

namespace pz {

void registerAnimComponents(Registry& reg) { reg.add<Animator>("Animator"); }

}  // namespace pz
