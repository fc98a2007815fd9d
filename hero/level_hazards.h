#pragma once
// The level pieces of the hero's damage and respawn: the ground sensor, checkpoints, harmful
// solids and water.
#include "platform/engine/component.h"
#include "platform/scene/registry.h"

/// On the hero's ground sensor (a trigger under its feet): the hero stands on ground while
/// the sensor overlaps a collider tagged "Ground".
class CheckGround : public pz::Component {
  public:
    static bool isGrounded;

    void onTriggerBegin(pz::Collider2D& other) override;
    void onTriggerEnd(pz::Collider2D& other) override;
    void onDestroy() override;
    static void describe(pz::Describe<CheckGround>& d) {}

  private:
    // Ground pieces touched now: leaving one while standing on another keeps the hero grounded.
    int touching_ = 0;
};

/// Raises its flag (its animation) and records its position when the hero touches it.
class CheckPoint : public pz::Component {
  public:
    void onTriggerBegin(pz::Collider2D& other) override;
    static void describe(pz::Describe<CheckPoint>& d) {}
};

/// Spikes, saws and other harmful solids: hurt the hero on contact, stop hero bullets.
class DamageObject : public pz::Component {
  public:
    void onCollisionBegin(pz::Collision2D& c) override;
    void onTriggerBegin(pz::Collider2D& other) override;
    static void describe(pz::Describe<DamageObject>& d) {}
};

/// Water: the hero dies at once, shield or not.
class DamageSu : public pz::Component {
  public:
    void onTriggerBegin(pz::Collider2D& other) override;
    static void describe(pz::Describe<DamageSu>& d) {}
};
