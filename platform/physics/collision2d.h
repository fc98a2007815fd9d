#pragma once
// What a collision callback receives. Filled in by the physics world when the contact begins
// (or ends); valid for the duration of the call only.
#include <vector>

#include "platform/engine/entity.h"
#include "platform/engine/math.h"

namespace pz {

class Collider2D;
class Rigidbody2D;

/// One point of the contact manifold, in world units.
struct ContactPoint2D {
    Vec2 point;
    /// Unit normal pointing from the other collider into ours: the direction that pushes our
    /// collider out of the other one (standing on the ground gives (0, 1)).
    Vec2 normal;
    /// Negative when the shapes overlap.
    float separation = 0;
};

struct Collision2D {
    /// Our collider: the one on (or under the body of) the entity being called.
    Collider2D* collider = nullptr;
    /// The collider we touched.
    Collider2D* otherCollider = nullptr;
    /// The bodies the two colliders are attached to; null for a collider without one.
    Rigidbody2D* rigidbody = nullptr;
    Rigidbody2D* otherRigidbody = nullptr;
    /// The contact manifold at the moment the contact began (empty for an end).
    std::vector<ContactPoint2D> contacts;
    /// Our velocity minus the other's, at the first contact point (at begin: before the impact
    /// is resolved).
    Vec2 relativeVelocity;

    /// The entity of the other collider.
    Entity& otherEntity() const;
    /// The entity of the other body: its rigidbody's entity, else the other collider's entity.
    Entity& otherBodyEntity() const;
    /// contacts[0].normal, or (0, 0) when there are no points.
    Vec2 normal() const { return contacts.empty() ? Vec2{} : contacts[0].normal; }
};

}  // namespace pz
