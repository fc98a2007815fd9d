// Gathering contact begins/ends during the step, the one-way effector's pre-solve, the layer
// filter, and the delivery of the gathered events to the components.
#include <cmath>

#include "platform/engine/entity.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/collision2d.h"
#include "platform/physics/internal/physics_internal.h"
#include "platform/physics/platform_effector2d.h"
#include "platform/physics/rigidbody2d.h"

namespace pz {

Entity& Collision2D::otherEntity() const { return otherCollider->entity(); }

Entity& Collision2D::otherBodyEntity() const {
    return otherRigidbody ? otherRigidbody->entity() : otherCollider->entity();
}

ContactEvent PhysicsWorld::Impl::makeEvent(b2Contact* c, bool begin) const {
    ContactEvent ev;
    ev.begin = begin;
    b2Fixture* fa = c->GetFixtureA();
    b2Fixture* fb = c->GetFixtureB();
    ev.trigger = fa->IsSensor() || fb->IsSensor();
    ev.a = colliderOf(fa);
    ev.b = colliderOf(fb);
    ev.ea = EntityRef(&ev.a->entity());
    ev.eb = EntityRef(&ev.b->entity());
    ev.contact = c;
    b2Body* ba = fa->GetBody();
    b2Body* bb = fb->GetBody();
    if (begin && !ev.trigger) {
        b2WorldManifold wm;
        c->GetWorldManifold(&wm);
        ev.pointCount = c->GetManifold()->pointCount;
        ev.normal = wm.normal;
        for (int i = 0; i < ev.pointCount && i < 2; ++i) {
            ev.points[i] = wm.points[i];
            ev.separations[i] = wm.separations[i];
        }
    }
    if (ev.pointCount > 0) {
        ev.velA = ba->GetLinearVelocityFromWorldPoint(ev.points[0]);
        ev.velB = bb->GetLinearVelocityFromWorldPoint(ev.points[0]);
    } else {
        ev.velA = ba->GetLinearVelocity();
        ev.velB = bb->GetLinearVelocity();
    }
    return ev;
}

void PhysicsWorld::Impl::BeginContact(b2Contact* c) {
    if (!colliderOf(c->GetFixtureA()) || !colliderOf(c->GetFixtureB())) return;
    queue.push_back(makeEvent(c, true));
}

void PhysicsWorld::Impl::EndContact(b2Contact* c) {
    if (!colliderOf(c->GetFixtureA()) || !colliderOf(c->GetFixtureB())) return;
    if (auto it = oneWay.find(c); it != oneWay.end()) {
        bool silent = it->second.beginSuppressed;
        oneWay.erase(it);
        if (silent) return;
    }
    queue.push_back(makeEvent(c, false));
}

void PhysicsWorld::Impl::PreSolve(b2Contact* c, const b2Manifold*) {
    Collider2D* ca = colliderOf(c->GetFixtureA());
    Collider2D* cb = colliderOf(c->GetFixtureB());
    if (!ca || !cb) return;
    PlatformEffector2D* eff = ca->effector();
    bool platformIsA = eff != nullptr;
    if (!eff) eff = cb->effector();
    if (!eff) return;

    float angle = eff->surfaceAngle();
    auto found = oneWay.find(c);
    if (found == oneWay.end() || found->second.surfaceAngle != angle) {
        b2WorldManifold wm;
        c->GetWorldManifold(&wm);
        b2Body* plat = (platformIsA ? c->GetFixtureA() : c->GetFixtureB())->GetBody();
        b2Body* other = (platformIsA ? c->GetFixtureB() : c->GetFixtureA())->GetBody();
        Vec2 n = fromB2(wm.normal);
        if (!platformIsA) n = -n;
        b2Vec2 at = c->GetManifold()->pointCount > 0 ? wm.points[0] : other->GetWorldCenter();
        Vec2 vrel = fromB2(other->GetLinearVelocityFromWorldPoint(at) - plat->GetLinearVelocityFromWorldPoint(at));
        bool rejected = !eff->accepts(n, vrel);

        if (found == oneWay.end()) {
            OneWayState st{angle, rejected, false};
            if (rejected) {
                // The begin of this contact was queued moments ago in the same update: drop it.
                for (auto it = queue.rbegin(); it != queue.rend(); ++it)
                    if (it->begin && it->contact == c && !it->suppressed) {
                        it->suppressed = true;
                        st.beginSuppressed = true;
                        break;
                    }
            }
            oneWay.emplace(c, st);
        } else {
            OneWayState& st = found->second;
            st.surfaceAngle = angle;
            st.rejected = rejected;
            if (!rejected && st.beginSuppressed) {
                // Now solid for a contact that was passing through: it begins for the game now.
                st.beginSuppressed = false;
                queue.push_back(makeEvent(c, true));
            }
        }
        found = oneWay.find(c);
    }
    if (found->second.rejected) c->SetEnabled(false);
}

bool PhysicsWorld::Impl::ShouldCollide(b2Fixture* a, b2Fixture* b) {
    Collider2D* ca = colliderOf(a);
    Collider2D* cb = colliderOf(b);
    if (!ca || !cb) return b2ContactFilter::ShouldCollide(a, b);
    return owner.layersCollide(ca->entity().layer, cb->entity().layer);
}

void PhysicsWorld::Impl::refilterAll() {
    for (b2Body* b = world.GetBodyList(); b; b = b->GetNext())
        for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) f->Refilter();
}

void PhysicsWorld::Impl::flush() {
    if (delivering || stepping) return;
    delivering = true;
    // Deliveries may disable colliders, which queues more ends: run until quiet.
    while (!queue.empty()) {
        std::vector<ContactEvent> batch;
        batch.swap(queue);
        for (const ContactEvent& ev : batch) deliver(ev);
    }
    delivering = false;
}

void PhysicsWorld::Impl::deliver(const ContactEvent& ev) {
    if (ev.suppressed) return;
    // Both entities must still exist: the other side's collider is handed to the callee.
    if (!ev.ea.alive() || !ev.eb.alive()) return;
    deliverSide(ev, true);
    if (!ev.ea.alive() || !ev.eb.alive()) return;
    deliverSide(ev, false);
}

void PhysicsWorld::Impl::deliverSide(const ContactEvent& ev, bool sideA) {
    Collider2D* ours = sideA ? ev.a : ev.b;
    Collider2D* other = sideA ? ev.b : ev.a;
    Entity* targets[2] = {&ours->entity(), nullptr};
    Rigidbody2D* rb = ours->attachedRigidbody();
    if (rb && &rb->entity() != targets[0]) targets[1] = &rb->entity();

    Collision2D col;
    if (!ev.trigger) {
        col.collider = ours;
        col.otherCollider = other;
        col.rigidbody = rb;
        col.otherRigidbody = other->attachedRigidbody();
        // Box2D's normal points from a to b; ours points from the other into us.
        b2Vec2 n = sideA ? -ev.normal : ev.normal;
        for (int i = 0; i < ev.pointCount; ++i)
            col.contacts.push_back({fromB2(ev.points[i]), fromB2(n), ev.separations[i]});
        col.relativeVelocity = sideA ? fromB2(ev.velA - ev.velB) : fromB2(ev.velB - ev.velA);
    }
    EntityRef otherRef = sideA ? ev.eb : ev.ea;
    for (Entity* t : targets) {
        if (!t) continue;
        EntityRef tr(t);
        // Index loop: a callback may add components to its own entity.
        for (size_t i = 0; tr.alive() && otherRef.alive() && i < t->components().size(); ++i) {
            if (t->destroyed()) break;
            Component* c = t->components()[i].get();
            if (!c->isActiveAndEnabled()) continue;
            if (ev.trigger) {
                if (ev.begin)
                    c->onTriggerBegin(*other);
                else
                    c->onTriggerEnd(*other);
            } else {
                if (ev.begin)
                    c->onCollisionBegin(col);
                else
                    c->onCollisionEnd(col);
            }
        }
    }
}

}  // namespace pz
