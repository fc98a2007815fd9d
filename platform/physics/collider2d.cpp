#include "platform/physics/collider2d.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/internal/physics_internal.h"
#include "platform/physics/platform_effector2d.h"
#include "platform/physics/rigidbody2d.h"

namespace pz {
namespace {
constexpr float kMinHalf = 1e-3f;  // Box2D needs a polygon with some area
}

void Collider2D::onCreate() {
    if (!registered_) {
        registered_ = true;
        liveColliders().push_back(this);
    }
    sync();
}

void Collider2D::onDestroy() {
    releaseFixture();
    releaseOwnBody();
    std::erase(liveColliders(), this);
    registered_ = false;
    // Ends reported now, while both entities still exist.
    flushContactsNow();
}

void Collider2D::onActivationChanged(bool on) {
    if (!registered_) return;
    if (on)
        sync();
    else
        releaseFixture();  // ends are delivered at the next step or after the frame's calls
}

void Collider2D::detachWorld() {
    fixture_ = nullptr;
    body_ = nullptr;
    ownBody_ = nullptr;
}

void Collider2D::findLinks() const {
    if (linksGeneration_ == physicsLinksGeneration() && linkedParent_ == entity().parent()) return;
    rb_ = entity().getComponentInParent<Rigidbody2D>();
    effector_ = entity().getComponent<PlatformEffector2D>();
    linkedParent_ = entity().parent();
    linksGeneration_ = physicsLinksGeneration();
}

Rigidbody2D* Collider2D::attachedRigidbody() const {
    findLinks();
    return rb_;
}

PlatformEffector2D* Collider2D::effector() const {
    findLinks();
    PlatformEffector2D* e = effector_;
    return e && e->isActiveAndEnabled() && e->useOneWay ? e : nullptr;
}

void Collider2D::refresh() {
    releaseFixture();
    sync();
}

Collider2D::Key Collider2D::computeKey(const Rigidbody2D* rb) const {
    Key k;
    Vec2 scale = transform().lossyScale();
    Vec2 size = shapeSize();
    k.half = {std::max(kMinHalf, std::fabs(size.x * scale.x) * 0.5f),
              std::max(kMinHalf, std::fabs(size.y * scale.y) * 0.5f)};
    // The shape's centre in the body's frame, from local transforms only, so that it does not
    // drift with the body's world position.
    Vec2 p = offset;
    float angle = 0;
    const Entity* top = rb ? &rb->entity() : &entity();
    if (top == &entity()) {
        p = {offset.x * scale.x, offset.y * scale.y};
    } else {
        for (const Entity* e = &entity(); e && e != top; e = e->parent()) {
            const Transform& t = e->transform;
            p = t.localPosition + rotate({p.x * t.localScale.x, p.y * t.localScale.y}, t.localRotation);
            angle += t.localRotation;
        }
        Vec2 rs = top->transform.lossyScale();
        p = {p.x * rs.x, p.y * rs.y};
    }
    k.center = p;
    k.angle = angle;
    k.trigger = isTrigger;
    k.friction = friction;
    k.bounciness = bounciness;
    return k;
}

void Collider2D::releaseOwnBody() {
    if (!ownBody_) return;
    if (fixture_ && body_ == ownBody_) releaseFixture();
    if (b2World* w = currentB2World()) w->DestroyBody(ownBody_);
    ownBody_ = nullptr;
}

void Collider2D::releaseFixture() {
    if (!fixture_) return;
    b2Body* b = body_;
    b2Fixture* f = fixture_;
    fixture_ = nullptr;
    body_ = nullptr;
    if (!currentB2World()) return;
    b->DestroyFixture(f);  // Box2D reports the ends of its touching contacts here
    if (b != ownBody_)
        if (auto* rb = reinterpret_cast<Rigidbody2D*>(b->GetUserData().pointer)) rb->applyMass();
}

void Collider2D::sync() {
    if (!registered_) return;
    b2World* w = currentB2World();
    if (!w) return;
    if (!isActiveAndEnabled()) {
        releaseFixture();
        return;
    }
    Rigidbody2D* rb = attachedRigidbody();
    b2Body* target = rb ? rb->ensureBody() : nullptr;
    if (rb && !target) return;
    if (target) {
        releaseOwnBody();
    } else {
        Vec2 p = transform().position();
        float r = transform().rotation();
        if (!ownBody_) {
            b2BodyDef def;
            def.type = b2_staticBody;
            def.position = toB2(p);
            def.angle = r / kRadToDeg;
            ownBody_ = w->CreateBody(&def);
            lastPos_ = p;
            lastRot_ = r;
        } else if (p != lastPos_ || r != lastRot_) {
            // A static collider moved by its transform (a column, a door): move its body.
            ownBody_->SetTransform(toB2(p), r / kRadToDeg);
            for (b2ContactEdge* ce = ownBody_->GetContactList(); ce; ce = ce->next) ce->other->SetAwake(true);
            lastPos_ = p;
            lastRot_ = r;
        }
        target = ownBody_;
    }

    // A one-way platform turned (its offset or rotation): bodies resting on it must wake to be
    // decided again, or a sleeping body would keep standing on a now open platform.
    if (PlatformEffector2D* eff = effector()) {
        float angle = eff->surfaceAngle();
        if (angle != effectorAngle_) {
            effectorAngle_ = angle;
            for (b2ContactEdge* ce = target->GetContactList(); ce; ce = ce->next) ce->other->SetAwake(true);
        }
    }

    Key k = computeKey(rb);
    if (fixture_ && body_ == target && k == key_) {
        if (layer_ != entity().layer) {
            layer_ = entity().layer;
            fixture_->Refilter();
        }
        return;
    }
    releaseFixture();
    b2PolygonShape shape;
    shape.SetAsBox(k.half.x, k.half.y, toB2(k.center), k.angle * kDegToRad);
    b2FixtureDef def;
    def.shape = &shape;
    def.density = 0;  // the body's mass comes from Rigidbody2D::applyMass()
    def.friction = k.friction;
    def.restitution = k.bounciness;
    def.isSensor = k.trigger;
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    fixture_ = target->CreateFixture(&def);
    body_ = target;
    key_ = k;
    layer_ = entity().layer;
    if (rb) rb->applyMass();
}

Bounds2D Collider2D::bounds() const {
    if (fixture_) {
        b2AABB box;
        fixture_->GetShape()->ComputeAABB(&box, fixture_->GetBody()->GetTransform(), 0);
        // The polygon's skin is not part of the box the game sees.
        float skin = fixture_->GetShape()->m_radius;
        return {fromB2(box.lowerBound) + Vec2{skin, skin}, fromB2(box.upperBound) - Vec2{skin, skin}};
    }
    Vec2 s = transform().lossyScale();
    Vec2 size = shapeSize();
    Vec2 half{std::fabs(size.x * s.x) * 0.5f, std::fabs(size.y * s.y) * 0.5f};
    Vec2 c = transform().localToWorld(offset);
    float r = transform().rotation() * kDegToRad;
    float ex = std::fabs(std::cos(r)) * half.x + std::fabs(std::sin(r)) * half.y;
    float ey = std::fabs(std::sin(r)) * half.x + std::fabs(std::cos(r)) * half.y;
    return {{c.x - ex, c.y - ey}, {c.x + ex, c.y + ey}};
}

bool Collider2D::overlapPoint(Vec2 p) const { return fixture_ && fixture_->TestPoint(toB2(p)); }

bool Collider2D::isTouching(const Collider2D& other) const {
    if (!fixture_ || !other.fixture_) return false;
    for (b2ContactEdge* ce = fixture_->GetBody()->GetContactList(); ce; ce = ce->next) {
        b2Contact* c = ce->contact;
        bool pair = (c->GetFixtureA() == fixture_ && c->GetFixtureB() == other.fixture_) ||
                    (c->GetFixtureB() == fixture_ && c->GetFixtureA() == other.fixture_);
        if (pair && c->IsTouching() && c->IsEnabled()) return true;
    }
    return false;
}

}  // namespace pz
