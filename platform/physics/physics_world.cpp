#include "platform/physics/physics_world.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/engine/layers.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/internal/physics_internal.h"
#include "platform/physics/rigidbody2d.h"

namespace pz {
namespace {
PhysicsWorld* g_world = nullptr;
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;
}  // namespace

unsigned long& physicsLinksGeneration() {
    static unsigned long g = 0;
    return g;
}

std::vector<Rigidbody2D*>& liveRigidbodies() {
    static std::vector<Rigidbody2D*> v;
    return v;
}

std::vector<Collider2D*>& liveColliders() {
    static std::vector<Collider2D*> v;
    return v;
}

b2World* currentB2World() { return g_world ? &g_world->impl().world : nullptr; }

void flushContactsNow() {
    if (g_world) g_world->impl().flush();
}

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>(*this)), engine_(Engine::current()) {
    for (auto& row : matrix_)
        for (bool& cell : row) cell = true;
    g_world = this;
}

PhysicsWorld::PhysicsWorld(Engine& engine) : PhysicsWorld() {
    engine_ = &engine;
    engine.addSystem(this);
}

PhysicsWorld::~PhysicsWorld() {
    // Components may outlive the world (an engine torn down after it): they forget their bodies.
    for (Collider2D* c : liveColliders()) c->detachWorld();
    for (Rigidbody2D* r : liveRigidbodies()) r->detachWorld();
    impl_->queue.clear();
    // Never called again by an engine that is still alive.
    if (engine_ && Engine::current() == engine_) engine_->removeSystem(this);
    if (g_world == this) g_world = nullptr;
}

PhysicsWorld* PhysicsWorld::current() { return g_world; }

Vec2 PhysicsWorld::gravity() const { return fromB2(impl_->world.GetGravity()); }

void PhysicsWorld::setGravity(Vec2 g) { impl_->world.SetGravity(toB2(g)); }

void PhysicsWorld::setLayerCollision(int a, int b, bool collide) {
    if (a < 0 || a >= 32 || b < 0 || b >= 32) return;
    if (matrix_[a][b] == collide && matrix_[b][a] == collide) return;
    matrix_[a][b] = matrix_[b][a] = collide;
    impl_->refilterAll();
}

bool PhysicsWorld::layersCollide(int a, int b) const {
    if (a < 0 || a >= 32 || b < 0 || b >= 32) return true;
    return matrix_[a][b];
}

void PhysicsWorld::loadLayerCollisions(const nlohmann::json& j) {
    auto fail = [](const std::string& what) { throw std::runtime_error("layer collisions: " + what); };
    if (!j.is_object()) fail("expected an object, got " + j.dump());
    bool next[32][32];
    for (auto& row : next)
        for (bool& cell : row) cell = true;
    if (j.contains("ignore")) {
        const auto& list = j.at("ignore");
        if (!list.is_array()) fail("\"ignore\" must be an array of [layer, layer] pairs");
        for (size_t i = 0; i < list.size(); ++i) {
            const auto& pair = list[i];
            std::string where = "ignore[" + std::to_string(i) + "]: ";
            if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() || !pair[1].is_string())
                fail(where + "expected [\"LayerA\", \"LayerB\"], got " + pair.dump());
            int a = Layers::index(pair[0].get<std::string>());
            int b = Layers::index(pair[1].get<std::string>());
            if (a < 0) fail(where + "unknown layer " + pair[0].dump());
            if (b < 0) fail(where + "unknown layer " + pair[1].dump());
            next[a][b] = next[b][a] = false;
        }
    }
    std::copy(&next[0][0], &next[0][0] + 32 * 32, &matrix_[0][0]);
    impl_->refilterAll();
}

void PhysicsWorld::syncTransforms() {
    if (impl_->stepping) return;
    // Index loops: creating a body never adds components, but stay safe against growth.
    auto& bodies = liveRigidbodies();
    for (size_t i = 0; i < bodies.size(); ++i) {
        Rigidbody2D* rb = bodies[i];
        if (!rb->ensureBody()) continue;
        rb->applySettings();
        rb->syncFromTransform();
    }
    auto& colliders = liveColliders();
    for (size_t i = 0; i < colliders.size(); ++i) colliders[i]->sync();
}

void PhysicsWorld::deliverContacts() { impl_->flush(); }

void PhysicsWorld::physicsStep(float dt) {
    impl_->flush();
    syncTransforms();
    auto& bodies = liveRigidbodies();
    for (size_t i = 0; i < bodies.size(); ++i) bodies[i]->recordStepStart();
    impl_->stepping = true;
    impl_->world.Step(dt, kVelocityIterations, kPositionIterations);
    impl_->stepping = false;
    for (size_t i = 0; i < bodies.size(); ++i) {
        bodies[i]->writeToTransform();
        bodies[i]->recordStepEnd();
    }
    impl_->flush();
}

void PhysicsWorld::afterFrameCalls() { impl_->flush(); }

void PhysicsWorld::beforeDraw(float alpha) {
    if (!interpolate_) return;
    for (Rigidbody2D* rb : liveRigidbodies()) rb->placeForDraw(alpha);
}

void PhysicsWorld::afterDraw() {
    for (Rigidbody2D* rb : liveRigidbodies()) rb->restoreAfterDraw();
}

}  // namespace pz
