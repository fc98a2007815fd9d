#pragma once
// The 2D physics world (Box2D inside), a System of the engine. Per physics step: entities moved
// by their transforms move their bodies, the world steps, moving bodies write their places
// back, then the trigger and collision begins/ends gathered during the step are delivered to
// the components of both entities (and of the bodies' entities when those differ). Contacts
// ended by disabling or destroying a collider are delivered too: disabled ones at the next
// step or after the frame's calls, destroyed ones at once (while both entities still exist).
//
//   pz::PhysicsWorld world(engine);   // or: PhysicsWorld world; engine.addSystem(&world);
//
// One world is live at a time (current()); components find it there.
#include <cstdint>
#include <memory>

#include <nlohmann/json_fwd.hpp>

#include "platform/engine/engine.h"
#include "platform/engine/math.h"

namespace pz {

class PhysicsWorld : public System {
  public:
    PhysicsWorld();
    /// Also adds itself to the engine's systems (and removes itself on destruction).
    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    static PhysicsWorld* current();

    Vec2 gravity() const;
    void setGravity(Vec2 g);

    /// The layer collision matrix: all pairs collide until turned off.
    void setLayerCollision(int a, int b, bool collide);
    bool layersCollide(int a, int b) const;
    /// Replaces the matrix from {"ignore": [["Player", "Enemy"], ...]} (names of Layers).
    /// Throws std::runtime_error naming the bad entry; the matrix is then left unchanged.
    void loadLayerCollisions(const nlohmann::json& j);

    /// Brings every body and shape in line with its entity now (queries call it).
    void syncTransforms();
    /// Delivers the contact begins/ends queued so far.
    void deliverContacts();

    void physicsStep(float dt) override;
    void afterFrameCalls() override;
    /// Moving bodies are drawn between their last two physics states (on by default).
    void beforeDraw(float alpha) override;
    void afterDraw() override;
    void setInterpolation(bool on) { interpolate_ = on; }

    /// Box2D side, private to platform/physics.
    struct Impl;
    Impl& impl() { return *impl_; }

  private:
    std::unique_ptr<Impl> impl_;
    Engine* engine_ = nullptr;
    bool matrix_[32][32];
    bool interpolate_ = true;
};

}  // namespace pz
