#include "platform/physics/physics_components.h"

#include "platform/physics/box_collider2d.h"
#include "platform/physics/platform_effector2d.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/scene/registry.h"

namespace pz {

void registerPhysicsComponents(Registry& reg) {
    reg.add<BoxCollider2D>("BoxCollider2D");
    reg.add<PlatformEffector2D>("PlatformEffector2D");
    reg.add<Rigidbody2D>("Rigidbody2D");
}

}  // namespace pz
