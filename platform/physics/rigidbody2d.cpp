#include "platform/physics/rigidbody2d.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/time.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/internal/physics_internal.h"
#include "platform/scene/registry.h"

namespace pz {
namespace {
b2BodyType toB2(BodyType t) {
    switch (t) {
    case BodyType::Kinematic:
        return b2_kinematicBody;
    case BodyType::Static:
        return b2_staticBody;
    default:
        return b2_dynamicBody;
    }
}
}  // namespace

void Rigidbody2D::describe(Describe<Rigidbody2D>& d) {
    d.enumField("bodyType", &Rigidbody2D::bodyType,
                {{"Dynamic", BodyType::Dynamic}, {"Kinematic", BodyType::Kinematic}, {"Static", BodyType::Static}})
        .field("mass", &Rigidbody2D::mass)
        .field("gravityScale", &Rigidbody2D::gravityScale)
        .field("linearDrag", &Rigidbody2D::linearDrag)
        .field("angularDrag", &Rigidbody2D::angularDrag)
        .field("freezeRotation", &Rigidbody2D::freezeRotation)
        .field("bullet", &Rigidbody2D::bullet)
        .field("canSleep", &Rigidbody2D::canSleep)
        .field("velocity", &Rigidbody2D::startVelocity)
        .liveValue([](const Rigidbody2D& r, const WriteContext& w) { return Codec<Vec2>::write(r.velocity(), w); });
}

Rigidbody2D::Rigidbody2D() { ++physicsLinksGeneration(); }
Rigidbody2D::~Rigidbody2D() { ++physicsLinksGeneration(); }

void Rigidbody2D::onCreate() {
    if (!registered_) {
        registered_ = true;
        liveRigidbodies().push_back(this);
    }
    ensureBody();
}

void Rigidbody2D::onDestroy() {
    if (body_) {
        b2World* w = body_->GetWorld();
        // The colliders on this body lose their shapes first, so their contacts end normally.
        // They are found through the body's own fixtures: a search of every live collider for
        // every body made tearing down a scene of 26,000 bodies take seconds.
        std::vector<Collider2D*> on;
        for (b2Fixture* f = body_->GetFixtureList(); f; f = f->GetNext())
            if (auto* c = reinterpret_cast<Collider2D*>(f->GetUserData().pointer)) on.push_back(c);
        std::reverse(on.begin(), on.end());  // Box2D lists the newest first
        for (Collider2D* c : on) c->releaseFixture();
        w->DestroyBody(body_);
        body_ = nullptr;
        flushContactsNow();
    }
    std::erase(liveRigidbodies(), this);
    registered_ = false;
}

void Rigidbody2D::onActivationChanged(bool on) {
    if (!registered_ || !body_) return;
    body_->SetEnabled(on);
}

void Rigidbody2D::detachWorld() {
    body_ = nullptr;
    stepped_ = false;
}

void Rigidbody2D::recordStepStart() {
    stepped_ = body_ && body_->IsEnabled() && body_->GetType() != b2_staticBody;
    if (!stepped_) return;
    fromPos_ = transform().position();
    fromRot_ = transform().rotation();
}

void Rigidbody2D::recordStepEnd() {
    if (!stepped_) return;
    toPos_ = transform().position();
    toRot_ = transform().rotation();
}

void Rigidbody2D::placeForDraw(float alpha) {
    placed_ = false;
    if (!stepped_ || !body_) return;
    Transform& t = transform();
    Vec2 p = t.position();
    float r = t.rotation();
    bool move = p == toPos_ && fromPos_ != toPos_;
    bool turn = r == toRot_ && fromRot_ != toRot_;
    if (!move && !turn) return;
    savedLocalPos_ = t.localPosition;
    savedLocalRot_ = t.localRotation;
    placed_ = true;
    if (move) t.setPosition(fromPos_ + (toPos_ - fromPos_) * alpha);
    if (turn) {
        float d = std::remainder(toRot_ - fromRot_, 360.f);  // the short way round
        t.setRotation(toRot_ - d * (1 - alpha));
    }
}

void Rigidbody2D::restoreAfterDraw() {
    if (!placed_) return;
    transform().localPosition = savedLocalPos_;
    transform().localRotation = savedLocalRot_;
    placed_ = false;
}

Rigidbody2D::Applied Rigidbody2D::current() const {
    return {bodyType, std::max(mass, 1e-4f), gravityScale, linearDrag, angularDrag, freezeRotation, bullet, canSleep};
}

b2Body* Rigidbody2D::ensureBody() {
    if (body_ || !registered_) return body_;
    b2World* w = currentB2World();
    if (!w) return nullptr;
    b2BodyDef def;
    def.type = toB2(bodyType);
    def.position = pz::toB2(transform().position());
    def.angle = transform().rotation() / kRadToDeg;
    def.linearVelocity = pz::toB2(hasPendingVelocity_ ? pendingVelocity_ : startVelocity);
    def.enabled = isActiveAndEnabled();
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    body_ = w->CreateBody(&def);
    hasPendingVelocity_ = false;
    applied_ = Applied{};
    applied_.mass = -1;  // forces a full apply
    applySettings();
    lastPos_ = transform().position();
    lastRot_ = transform().rotation();
    bodyPos_ = fromB2(body_->GetPosition());
    bodyAngle_ = body_->GetAngle();
    return body_;
}

void Rigidbody2D::applySettings() {
    if (!body_) return;
    Applied want = current();
    if (want == applied_) return;
    if (body_->GetType() != toB2(want.type)) body_->SetType(toB2(want.type));
    body_->SetGravityScale(want.gravityScale);
    body_->SetLinearDamping(std::max(0.f, want.linearDrag));
    body_->SetAngularDamping(std::max(0.f, want.angularDrag));
    body_->SetFixedRotation(want.freezeRotation);
    body_->SetBullet(want.bullet);
    body_->SetSleepingAllowed(want.canSleep);
    applied_ = want;
    applyMass();
}

void Rigidbody2D::applyMass() {
    if (!body_ || body_->GetType() != b2_dynamicBody) return;
    // The shapes' mass, centre and inertia at density 1, summed as Box2D's ResetMassData does
    // (fixtures carry density 0, so Box2D never runs that itself), then scaled to our mass.
    b2MassData md{};
    for (b2Fixture* f = body_->GetFixtureList(); f; f = f->GetNext()) {
        b2MassData fd;
        f->GetShape()->ComputeMass(&fd, 1.0f);
        md.mass += fd.mass;
        md.center += fd.mass * fd.center;
        md.I += fd.I;
    }
    float m = std::max(mass, 1e-4f);
    if (md.mass > 0) {
        md.center *= 1.0f / md.mass;
        float aboutCentre = md.I - md.mass * b2Dot(md.center, md.center);
        md.I = aboutCentre + md.mass * b2Dot(md.center, md.center);
        md.I *= m / md.mass;
    } else {
        md.center.SetZero();
        md.I = m / 6.f;  // a unit box
    }
    md.mass = m;
    // Box2D takes the inertia about the body's origin and asserts that some is left about the
    // centre; a shape far off its body's origin (or tiny) can leave none in float. Such a body
    // keeps its rotation instead of aborting the game.
    if (!std::isfinite(md.I) || !(md.I - md.mass * b2Dot(md.center, md.center) > 0.0f)) md.I = 0;
    body_->SetMassData(&md);
}

void Rigidbody2D::syncFromTransform() {
    if (!body_) return;
    Vec2 p = transform().position();
    float r = transform().rotation();
    if (p == lastPos_ && r == lastRot_) return;
    body_->SetTransform(pz::toB2(p), r / kRadToDeg);
    bodyPos_ = fromB2(body_->GetPosition());
    bodyAngle_ = body_->GetAngle();
    body_->SetAwake(true);  // a teleported body falls again; static bodies ignore it
    // Bodies resting on a moved one must notice.
    for (b2ContactEdge* ce = body_->GetContactList(); ce; ce = ce->next) ce->other->SetAwake(true);
    lastPos_ = p;
    lastRot_ = r;
}

void Rigidbody2D::writeToTransform() {
    if (!body_ || body_->GetType() == b2_staticBody || !body_->IsEnabled() || !body_->IsAwake()) return;
    // Only what the step changed is written: a rotation the game set (10 degrees) stays exactly
    // that instead of coming back through radians.
    Vec2 p = fromB2(body_->GetPosition());
    float a = body_->GetAngle();
    if (p != bodyPos_) transform().setPosition(p);
    if (a != bodyAngle_) transform().setRotation(a * kRadToDeg);
    bodyPos_ = p;
    bodyAngle_ = a;
    // Kept as read back, so only a move by someone else counts as a change next step.
    lastPos_ = transform().position();
    lastRot_ = transform().rotation();
}

Vec2 Rigidbody2D::velocity() const {
    if (!body_) return hasPendingVelocity_ ? pendingVelocity_ : startVelocity;
    return fromB2(body_->GetLinearVelocity());
}

void Rigidbody2D::setVelocity(Vec2 v) {
    if (!ensureBody()) {
        pendingVelocity_ = v;
        hasPendingVelocity_ = true;
        return;
    }
    body_->SetLinearVelocity(pz::toB2(v));
}

float Rigidbody2D::angularVelocity() const { return body_ ? body_->GetAngularVelocity() * kRadToDeg : 0.f; }

void Rigidbody2D::setAngularVelocity(float degPerSec) {
    if (ensureBody()) body_->SetAngularVelocity(degPerSec / kRadToDeg);
}

void Rigidbody2D::addForce(Vec2 f, ForceMode mode) {
    if (!ensureBody()) return;
    applySettings();
    if (body_->GetType() != b2_dynamicBody) return;
    // A force lasts one step; given as its impulse now, so Δv = F / m × step exactly.
    Vec2 impulse = mode == ForceMode::Force ? f * Time::fixedDeltaTime : f;
    body_->ApplyLinearImpulseToCenter(pz::toB2(impulse), true);
}

Vec2 Rigidbody2D::position() const { return body_ ? fromB2(body_->GetPosition()) : transform().position(); }

float Rigidbody2D::rotation() const { return body_ ? body_->GetAngle() * kRadToDeg : transform().rotation(); }

void Rigidbody2D::moveTo(Vec2 p) {
    transform().setPosition(p);
    if (!ensureBody()) return;
    lastPos_ = transform().position();
    lastRot_ = transform().rotation();
    body_->SetTransform(pz::toB2(p), body_->GetAngle());
    bodyPos_ = fromB2(body_->GetPosition());
    body_->SetAwake(true);
}

bool Rigidbody2D::isAwake() const { return body_ && body_->IsAwake(); }

void Rigidbody2D::wakeUp() {
    if (body_) body_->SetAwake(true);
}

}  // namespace pz
