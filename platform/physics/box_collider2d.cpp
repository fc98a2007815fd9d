#include "platform/physics/box_collider2d.h"

#include "platform/scene/registry.h"

namespace pz {

void BoxCollider2D::describe(Describe<BoxCollider2D>& d) {
    d.field("size", &BoxCollider2D::size)
        .field("offset", &BoxCollider2D::offset)
        .field("isTrigger", &BoxCollider2D::isTrigger)
        .field("friction", &BoxCollider2D::friction)
        .field("bounciness", &BoxCollider2D::bounciness);
}

}  // namespace pz
