#pragma once
// A one-way platform: the colliders of its entity are solid only for bodies that come from the
// surface side. The side is the entity's up (0, 1) turned by the entity's rotation plus
// `rotationalOffset`: 0 is solid from above, 180 solid from below (a body standing on it falls
// through). The decision is taken once when a contact begins and kept for the contact's life,
// so a body jumping up through the platform passes all the way; it is taken again only when
// the surface direction changes. Contacts rejected this way report no collision begin or end.
#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace pz {

template <class T>
class Describe;

class PlatformEffector2D : public Component {
  public:
    PlatformEffector2D();
    ~PlatformEffector2D() override;
    bool useOneWay = true;
    /// Degrees added to the entity's rotation to get the solid side's direction.
    float rotationalOffset = 0;
    /// Degrees around the surface direction within which a contact normal counts as "from the
    /// surface side".
    float surfaceArc = 180;

    /// The surface direction, in degrees counter-clockwise from up.
    float surfaceAngle() const;
    /// Whether a contact is solid: `normal` points from the platform to the other body and
    /// `relativeVelocity` is the other body's velocity minus the platform's.
    bool accepts(Vec2 normal, Vec2 relativeVelocity) const;

    static void describe(Describe<PlatformEffector2D>& d);
};

}  // namespace pz
