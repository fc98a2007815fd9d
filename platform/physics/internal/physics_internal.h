#pragma once
// The Box2D side of the physics world, shared by the files of platform/physics only (never
// included from a public header: game code does not see Box2D).
#include <box2d/box2d.h>

#include <unordered_map>
#include <vector>

#include "platform/engine/handle.h"
#include "platform/physics/physics_world.h"

namespace pz {

class Collider2D;
class Rigidbody2D;

inline b2Vec2 toB2(Vec2 v) { return {v.x, v.y}; }
inline Vec2 fromB2(b2Vec2 v) { return {v.x, v.y}; }
constexpr float kRadToDeg = 180.f / 3.14159265358979f;

inline Collider2D* colliderOf(b2Fixture* f) {
    return f ? reinterpret_cast<Collider2D*>(f->GetUserData().pointer) : nullptr;
}

/// Changes whenever a Rigidbody2D or a PlatformEffector2D is made or deleted: colliders keep
/// the ones they belong to and look again only then (or when their entity's parent changes).
unsigned long& physicsLinksGeneration();

/// Every created physics component, in creation order; the world works through these lists.
std::vector<Rigidbody2D*>& liveRigidbodies();
std::vector<Collider2D*>& liveColliders();

/// A contact begin or end, kept until it is delivered after the step.
struct ContactEvent {
    bool begin = true;
    bool trigger = false;
    bool suppressed = false;  // rejected by a one-way effector
    Collider2D* a = nullptr;
    Collider2D* b = nullptr;
    EntityRef ea, eb;
    const b2Contact* contact = nullptr;  // identity while queued in the step; never dereferenced
    int pointCount = 0;
    b2Vec2 points[2];
    float separations[2] = {0, 0};
    b2Vec2 normal{0, 0};  // from a to b
    b2Vec2 velA{0, 0}, velB{0, 0};
};

/// A one-way effector's decision about one touching contact.
struct OneWayState {
    float surfaceAngle = 0;
    bool rejected = false;
    bool beginSuppressed = false;
};

struct PhysicsWorld::Impl : b2ContactListener, b2ContactFilter {
    explicit Impl(PhysicsWorld& o) : owner(o) {
        world.SetContactListener(this);
        world.SetContactFilter(this);
    }
    ~Impl() override { world.SetContactListener(nullptr); }

    PhysicsWorld& owner;
    b2World world{b2Vec2(0, -9.81f)};
    std::vector<ContactEvent> queue;
    std::unordered_map<const b2Contact*, OneWayState> oneWay;
    bool delivering = false;
    bool stepping = false;

    void BeginContact(b2Contact* c) override;
    void EndContact(b2Contact* c) override;
    void PreSolve(b2Contact* c, const b2Manifold* old) override;
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;

    ContactEvent makeEvent(b2Contact* c, bool begin) const;
    void flush();
    void deliver(const ContactEvent& ev);
    void deliverSide(const ContactEvent& ev, bool sideA);
    void refilterAll();
};

/// The Box2D world of the current PhysicsWorld, or null.
b2World* currentB2World();
/// Delivers queued contacts now if that is safe (not during a step or a delivery).
void flushContactsNow();

}  // namespace pz
