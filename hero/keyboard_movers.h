#pragma once
// Keyboard-driven heroes. `PlayerMove` walks on D/right and A/left, jumps and double-jumps on
// Space, shows dust while running and may fall faster (`betterJump`). `PlayerMovement` walks
// by the horizontal axis and jumps on Space; `PlayerRotation` and `PlayerAnimationController`
// give such a hero its facing and running look by the A and D keys.
#include <vector>

#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/component.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/registry.h"

class PlayerMove : public pz::Component {
  public:
    /// Walking speed, units per second.
    float runSpeed = 1;
    /// Upward speed of a jump from the ground, units per second.
    float jumpSpeed = 3.7f;
    /// Upward speed of the jump in the air, units per second.
    float doubleJumpSpeed = 2.5f;
    bool canDoubleJump = false;
    pz::Ref<pz::Rigidbody2D> rb2D;
    bool betterJump = false;
    /// Extra gravity while falling, in gravities (0: none).
    float fallMultiplier = 0.5f;
    /// Extra gravity while rising with Space held, in gravities (0: none).
    float lowJumpMultiplier = 1;
    pz::Ref<pz::SpriteRenderer> spriteRenderer;
    pz::Ref<pz::Animator> animator;
    pz::EntityRef dustLeft, dustRight;
    std::vector<pz::Ref<pz::AudioSource>> sesler;

    void onStart() override;
    void onFrame() override;
    void onPhysicsStep() override;

    static void describe(pz::Describe<PlayerMove>& d);
};

class PlayerMovement : public pz::Component {
  public:
    /// Walking speed per second of step time (velocity is axis × speed × step time), units per
    /// second squared.
    float speed = 0;
    /// Upward speed of a jump, units per second.
    float jumpSpeed = 3.7f;
    pz::Ref<pz::Rigidbody2D> rb;

    void onStart() override;
    void onPhysicsStep() override;
    void Jump();

    static void describe(pz::Describe<PlayerMovement>& d);
};

class PlayerRotation : public pz::Component {
  public:
    /// The entity's own placement, whose scale mirrors the hero; found before the first frame.
    pz::Transform* localTransform = nullptr;

    void onStart() override;
    void onFrame() override;
    static void describe(pz::Describe<PlayerRotation>& d) {}
};

class PlayerAnimationController : public pz::Component {
  public:
    pz::Ref<pz::Animator> animator;

    void onStart() override;
    void onFrame() override;

    static void describe(pz::Describe<PlayerAnimationController>& d) {
        d.field("animator", &PlayerAnimationController::animator);
    }
};
