#pragma once
// The base of 2D colliders. A collider's shape attaches to the body of the nearest Rigidbody2D
// on its entity or a parent; without one it gets a static body of its own that follows the
// entity's transform. A trigger (isTrigger) overlaps instead of colliding and reports
// onTriggerBegin/End; solid colliders report onCollisionBegin/End. Disabling the component or
// deactivating the entity removes the shape, which ends its contacts (and reports the ends).
#include "platform/engine/component.h"
#include "platform/engine/math.h"

class b2Body;
class b2Fixture;

namespace pz {

class Rigidbody2D;
class PlatformEffector2D;

/// An axis-aligned box in world units.
struct Bounds2D {
    Vec2 min, max;
    Vec2 center() const { return (min + max) * 0.5f; }
    Vec2 size() const { return max - min; }
    bool contains(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
};

class Collider2D : public Component {
  public:
    bool isTrigger = false;
    /// Centre of the shape in the entity's local units.
    Vec2 offset;
    float friction = 0.4f;
    float bounciness = 0;

    /// The body this collider moves with (null: static, on its own body).
    Rigidbody2D* attachedRigidbody() const;
    /// World bounds of the shape (from the transform when it has no shape yet).
    Bounds2D bounds() const;
    bool overlapPoint(Vec2 worldPoint) const;
    /// True while a contact with `other` touches (and is not disabled by a one-way effector).
    bool isTouching(const Collider2D& other) const;
    /// Rebuilds the shape now from the fields (the world also does this before each step when
    /// a field, the scale or the place under the body changed).
    void refresh();

    void onCreate() override;
    void onDestroy() override;
    void onActivationChanged(bool on) override;

  private:
    // The physics world's side: no Box2D type reaches the game.
    friend class PhysicsWorld;
    friend class Rigidbody2D;
    // ---- physics-internal ----
    b2Fixture* b2fixture() const { return fixture_; }
    /// Brings the shape in line with the fields and the transform.
    void sync();
    /// Removes the shape (ends its contacts).
    void releaseFixture();
    /// The world is going away: forget the shape and bodies.
    void detachWorld();
    /// The one-way effector on this collider's entity, if active.
    PlatformEffector2D* effector() const;

  protected:
    /// Full size of the box in the entity's local units (before scale).
    virtual Vec2 shapeSize() const = 0;

  private:
    struct Key {
        Vec2 half, center;
        float angle = 0, friction = 0, bounciness = 0;
        bool trigger = false;
        bool operator==(const Key&) const = default;
    };
    Key computeKey(const Rigidbody2D* rb) const;
    void releaseOwnBody();

    b2Fixture* fixture_ = nullptr;
    b2Body* body_ = nullptr;     // the body the fixture is on
    b2Body* ownBody_ = nullptr;  // our static body when there is no Rigidbody2D
    bool registered_ = false;
    Key key_;
    int layer_ = 0;
    Vec2 lastPos_;
    float lastRot_ = 0;
    float effectorAngle_ = 0;
    // The body and effector this collider belongs to, looked up again only when one is made or
    // deleted or the entity's parent changed (not on every sync).
    void findLinks() const;
    mutable Rigidbody2D* rb_ = nullptr;
    mutable PlatformEffector2D* effector_ = nullptr;
    mutable const Entity* linkedParent_ = nullptr;
    mutable unsigned long linksGeneration_ = ~0ul;
};

}  // namespace pz
