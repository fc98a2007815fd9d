#pragma once
// Heroes driven by the horizontal axis. `PlayerNinjaMove` reads the on-screen layer ("Horizontal",
// "Jump") and jumps on every press, in the air too. `Cat` reads the raw axis, "Jump" and left
// Shift (to run), is hurt by "Fire" and dies at its third touch or on any other trigger.
// `MoveGirlScript` walks by the axis with its vertical speed held at 0.
#include <vector>

#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/component.h"
#include "platform/engine/routine.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/scene/registry.h"

class PlayerNinjaMove : public pz::Component {
  public:
    /// Walking speed at full axis, units per second.
    float runSpeed = 5;
    /// Upward speed a jump gives, units per second.
    float jumpSpeed = 3.7f;
    pz::Ref<pz::Rigidbody2D> rb;
    /// This frame's walking speed, units per second (negative: left).
    float movX = 0;
    bool facingRight = true;
    pz::Vec2 localScale{1, 1};
    pz::Ref<pz::Animator> animator;

    void onStart() override;
    void onFrame() override;
    void onPhysicsStep() override;
    void onLateFrame() override;

    static void describe(pz::Describe<PlayerNinjaMove>& d);

  private:
    void SetAnimationState();
    void CheckWhereToFace();
};

class Cat : public pz::Component {
  public:
    /// This frame's walking speed, units per second (negative: left).
    float dirX = 0;
    /// Walking speed at full axis, units per second (2 with Left Shift held, else 1).
    float moveSpeed = 0;
    /// Hits the hero can take, a count.
    int healthPoints = 3;
    bool isHurting = false;
    bool isDead = false;
    bool facingRight = true;
    pz::Vec2 localScale{1, 1};
    pz::Ref<pz::Rigidbody2D> rb;
    pz::Ref<pz::Animator> anim;
    std::vector<pz::Ref<pz::AudioSource>> sesler;

    void onStart() override;
    void onFrame() override;
    void onPhysicsStep() override;
    void onLateFrame() override;
    void onTriggerBegin(pz::Collider2D& other) override;

    static void describe(pz::Describe<Cat>& d);

  private:
    void SetAnimationState();
    void CheckWhereToFace();
    pz::Routine Hurt();
};

class MoveGirlScript : public pz::Component {
  public:
    /// The axis value, -1 to 1; the walk is 5 units per second at full axis.
    float dirX = 0;
    pz::Ref<pz::Rigidbody2D> rb;

    void onStart() override;
    void onFrame() override;
    void onPhysicsStep() override;

    static void describe(pz::Describe<MoveGirlScript>& d);
};
