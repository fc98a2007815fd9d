#pragma once
// A 2D rigid body on an entity. Colliders on the entity and on its children (down to the next
// Rigidbody2D) attach to it. The body's mass is `mass`, whatever the colliders' sizes.
// Fields may be changed at run time: the world applies them before every physics step.
#include "platform/engine/component.h"
#include "platform/engine/math.h"

class b2Body;

namespace pz {

template <class T>
class Describe;

enum class BodyType { Dynamic, Kinematic, Static };

enum class ForceMode {
    /// A force acting for one physics step: Δv = F / m × fixedDeltaTime.
    Force,
    /// A change of momentum at once: Δv = F / m.
    Impulse,
};

class Rigidbody2D : public Component {
  public:
    BodyType bodyType = BodyType::Dynamic;
    float mass = 1;
    float gravityScale = 1;
    float linearDrag = 0;
    float angularDrag = 0.05f;
    bool freezeRotation = false;
    /// Continuous collision against other moving bodies (for fast, small bodies).
    bool bullet = false;
    /// Off: the body never sleeps, so a standing hero still meets pieces that appear on it.
    bool canSleep = true;
    /// The velocity the body starts with ("velocity" in scene files).
    Vec2 startVelocity;

    Vec2 velocity() const;
    void setVelocity(Vec2 v);
    /// Degrees per second, counter-clockwise.
    float angularVelocity() const;
    void setAngularVelocity(float degPerSec);
    /// Dynamic bodies only; kinematic and static bodies ignore forces.
    void addForce(Vec2 f, ForceMode mode = ForceMode::Force);

    /// The body's world position and rotation (degrees) as the physics sees them.
    Vec2 position() const;
    float rotation() const;
    /// Teleports the body and its entity to a world position.
    void moveTo(Vec2 worldPos);

    bool isKinematic() const { return bodyType == BodyType::Kinematic; }
    void setKinematic(bool k) { bodyType = k ? BodyType::Kinematic : BodyType::Dynamic; }
    bool isAwake() const;
    void wakeUp();

    static void describe(Describe<Rigidbody2D>& d);

    Rigidbody2D();
    ~Rigidbody2D() override;
    void onCreate() override;
    void onDestroy() override;
    void onActivationChanged(bool on) override;

  private:
    // The physics world's side: no Box2D type reaches the game.
    friend class PhysicsWorld;
    friend class Collider2D;
    // ---- physics-internal ----
    b2Body* b2body() const { return body_; }
    /// Creates the body in the current world if it has none yet.
    b2Body* ensureBody();
    /// Applies the fields to the body (type, gravity, drag, mass...).
    void applySettings();
    /// Sets the body's mass to `mass` (after any collider change).
    void applyMass();
    /// Before a step: a body whose entity was moved by its transform is moved with it.
    void syncFromTransform();
    /// After a step: moving bodies write their place back to the entity.
    void writeToTransform();
    /// The world is going away: forget the body.
    void detachWorld();
    /// Around a physics step: the entity's place before and after it, kept for the draw.
    void recordStepStart();
    void recordStepEnd();
    /// For the draw only: the entity placed `alpha` of the way from the older physics state to
    /// the newer, unless the game moved it since the step (a teleport is drawn where it is).
    void placeForDraw(float alpha);
    /// Puts back exactly what placeForDraw changed, so the simulation never sees it.
    void restoreAfterDraw();

  private:
    struct Applied {
        BodyType type = BodyType::Dynamic;
        float mass = -1, gravityScale = 0, linearDrag = 0, angularDrag = 0;
        bool freezeRotation = false, bullet = false, canSleep = true;
        bool operator==(const Applied&) const = default;
    };
    Applied current() const;

    b2Body* body_ = nullptr;
    bool registered_ = false;
    Applied applied_;
    Vec2 pendingVelocity_;
    bool hasPendingVelocity_ = false;
    Vec2 lastPos_;  // the entity's world place as last synced
    float lastRot_ = 0;
    Vec2 bodyPos_;  // the body's place as last synced
    float bodyAngle_ = 0;
    // The last two physics states (world place, degrees), for drawing between them.
    Vec2 fromPos_, toPos_;
    float fromRot_ = 0, toRot_ = 0;
    bool stepped_ = false;
    // What placeForDraw replaced.
    Vec2 savedLocalPos_;
    float savedLocalRot_ = 0;
    bool placed_ = false;
};

}  // namespace pz
