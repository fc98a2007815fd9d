#pragma once
// A box collider: `size` in the entity's local units, scaled by the entity's world scale.
#include "platform/physics/collider2d.h"

namespace pz {

template <class T>
class Describe;

class BoxCollider2D : public Collider2D {
  public:
    Vec2 size{1, 1};

    static void describe(Describe<BoxCollider2D>& d);

  protected:
    Vec2 shapeSize() const override { return size; }
};

}  // namespace pz
