#pragma once
// Queries against the current physics world: ray and line casts and overlap tests, filtered by
// layer masks (bit i = layer i, see Layers::mask). Triggers are hit like solid colliders, and a
// cast that starts inside a collider hits it at distance 0 (normal against the direction).
// Queries see the entities' current transforms, moved since the last step or not.
#include <cstdint>
#include <limits>

#include "platform/engine/math.h"

namespace pz {

class Collider2D;
class Rigidbody2D;
class Entity;

struct RaycastHit2D {
    Collider2D* collider = nullptr;
    Vec2 point;
    /// Surface normal at the hit, pointing back toward the ray's origin side.
    Vec2 normal;
    float distance = 0;
    /// Along the cast: 0 at the origin, 1 at its end.
    float fraction = 0;

    explicit operator bool() const { return collider != nullptr; }
    Rigidbody2D* rigidbody() const;
    Entity* entity() const;
};

class Physics2D {
  public:
    static constexpr uint32_t kAllLayers = 0xffffffffu;

    /// The first collider along the ray on the masked layers.
    static RaycastHit2D raycast(Vec2 origin, Vec2 direction, float distance = std::numeric_limits<float>::infinity(),
                                uint32_t layerMask = kAllLayers);
    /// The first collider on the segment from a to b.
    static RaycastHit2D linecast(Vec2 a, Vec2 b, uint32_t layerMask = kAllLayers);
    /// A collider overlapping the circle / box / point, or null.
    static Collider2D* overlapCircle(Vec2 center, float radius, uint32_t layerMask = kAllLayers);
    static Collider2D* overlapBox(Vec2 center, Vec2 size, float angleDeg = 0, uint32_t layerMask = kAllLayers);
    static Collider2D* overlapPoint(Vec2 point, uint32_t layerMask = kAllLayers);
};

}  // namespace pz
