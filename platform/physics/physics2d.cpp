#include "platform/physics/physics2d.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/collider2d.h"
#include "platform/physics/internal/physics_internal.h"

namespace pz {
namespace {

constexpr float kMaxCast = 1e5f;

bool onMask(b2Fixture* f, uint32_t mask) {
    Collider2D* c = colliderOf(f);
    if (!c) return false;
    int layer = c->entity().layer;
    return layer >= 0 && layer < 32 && (mask & (1u << layer));
}

// Queries see the world as the last physics step left it (transforms are synced once per
// step): a sync per query would cost queries × colliders a frame.
b2World* syncedWorld() {
    PhysicsWorld* w = PhysicsWorld::current();
    return w ? &w->impl().world : nullptr;
}

struct ClosestRay : b2RayCastCallback {
    uint32_t mask;
    b2Fixture* hit = nullptr;
    b2Vec2 point, normal;
    float fraction = 1;
    float ReportFixture(b2Fixture* f, const b2Vec2& p, const b2Vec2& n, float frac) override {
        if (!onMask(f, mask)) return -1;  // ignore and go on
        hit = f;
        point = p;
        normal = n;
        fraction = frac;
        return frac;  // clip the ray here: only nearer hits follow
    }
};

/// The first fixture on the mask whose shape overlaps `shape` at `xf`.
struct Overlap : b2QueryCallback {
    uint32_t mask;
    const b2Shape* shape = nullptr;
    b2Transform xf;
    b2Vec2 point;
    bool pointTest = false;
    b2Fixture* hit = nullptr;
    bool ReportFixture(b2Fixture* f) override {
        if (!onMask(f, mask)) return true;
        bool overlaps = pointTest ? f->TestPoint(point)
                                  : b2TestOverlap(shape, 0, f->GetShape(), 0, xf, f->GetBody()->GetTransform());
        if (!overlaps) return true;
        hit = f;
        return false;
    }
};

Collider2D* overlapShape(b2World* w, const b2Shape& s, const b2Transform& xf, uint32_t mask) {
    Overlap q;
    q.mask = mask;
    q.shape = &s;
    q.xf = xf;
    b2AABB box;
    s.ComputeAABB(&box, xf, 0);
    w->QueryAABB(&q, box);
    return colliderOf(q.hit);
}

}  // namespace

Rigidbody2D* RaycastHit2D::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }

Entity* RaycastHit2D::entity() const { return collider ? &collider->entity() : nullptr; }

RaycastHit2D Physics2D::raycast(Vec2 origin, Vec2 direction, float distance, uint32_t layerMask) {
    RaycastHit2D out;
    b2World* w = syncedWorld();
    Vec2 dir = direction.normalized();
    if (!w || dir == Vec2{} || !(distance >= 0)) return out;
    distance = std::min(distance, kMaxCast);

    // A cast starting inside a collider hits it at once.
    if (Collider2D* inside = overlapPoint(origin, layerMask)) {
        out.collider = inside;
        out.point = origin;
        out.normal = -dir;
        return out;
    }
    if (distance <= 0) return out;
    ClosestRay cb;
    cb.mask = layerMask;
    w->RayCast(&cb, toB2(origin), toB2(origin + dir * distance));
    if (!cb.hit) return out;
    out.collider = colliderOf(cb.hit);
    out.point = fromB2(cb.point);
    out.normal = fromB2(cb.normal);
    out.fraction = cb.fraction;
    out.distance = cb.fraction * distance;
    return out;
}

RaycastHit2D Physics2D::linecast(Vec2 a, Vec2 b, uint32_t layerMask) {
    float len = Vec2::distance(a, b);
    RaycastHit2D hit = raycast(a, b - a, len, layerMask);
    if (hit && len == 0) hit.fraction = 0;
    return hit;
}

Collider2D* Physics2D::overlapCircle(Vec2 center, float radius, uint32_t layerMask) {
    b2World* w = syncedWorld();
    if (!w || !(radius >= 0)) return nullptr;
    b2CircleShape s;
    s.m_radius = std::max(radius, 1e-4f);
    b2Transform xf;
    xf.Set(toB2(center), 0);
    return overlapShape(w, s, xf, layerMask);
}

Collider2D* Physics2D::overlapBox(Vec2 center, Vec2 size, float angleDeg, uint32_t layerMask) {
    b2World* w = syncedWorld();
    if (!w) return nullptr;
    b2PolygonShape s;
    s.SetAsBox(std::max(std::fabs(size.x) * 0.5f, 1e-3f), std::max(std::fabs(size.y) * 0.5f, 1e-3f));
    b2Transform xf;
    xf.Set(toB2(center), angleDeg * kDegToRad);
    return overlapShape(w, s, xf, layerMask);
}

Collider2D* Physics2D::overlapPoint(Vec2 point, uint32_t layerMask) {
    b2World* w = syncedWorld();
    if (!w) return nullptr;
    Overlap q;
    q.mask = layerMask;
    q.pointTest = true;
    q.point = toB2(point);
    b2AABB box;
    box.lowerBound = toB2(point - Vec2{1e-4f, 1e-4f});
    box.upperBound = toB2(point + Vec2{1e-4f, 1e-4f});
    w->QueryAABB(&q, box);
    return colliderOf(q.hit);
}

}  // namespace pz
