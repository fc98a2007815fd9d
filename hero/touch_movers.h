#pragma once
// Heroes for touch screens. `PlayerButtonMove` is driven by on-screen buttons bound to
// MobileMove (a press gives -1 or 1, a release 0) and Jump, and finds ground with a line cast
// down to its child "CheckGround". `PlayerMoveJoystick` walks by the on-screen joystick, moving
// its position rather than its velocity, and jumps by a button bound to Jump.
#include <string>
#include <vector>

#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/component.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/registry.h"
#include "platform/ui/on_screen_joystick.h"

class PlayerButtonMove : public pz::Component {
  public:
    /// The on-screen buttons' direction, -1 to 1.
    float hInput = 0;
    bool isGround = false;
    pz::EntityRef tagGround;
    /// The layers that count as ground, by name.
    std::vector<std::string> layerMask{"Ground"};
    /// Walking speed at full input, units per second.
    float runSpeed = 1.5f;
    /// Upward speed a jump from the ground adds, units per second.
    float jumpSpeed = 3.7f;
    /// Upward speed the jump in the air adds, units per second.
    float doubleJumpSpeed = 2.5f;
    bool canDoubleJump = false;
    pz::Ref<pz::Rigidbody2D> rb2D;
    pz::Ref<pz::Animator> animator;
    pz::Ref<pz::SpriteRenderer> spriteRenderer;
    std::vector<pz::Ref<pz::AudioSource>> sesler;

    void onStart() override;
    void onFrame() override;
    void Move(float horizontal);
    void MobileMove(float input);
    void Jump();

    static void describe(pz::Describe<PlayerButtonMove>& d);

  private:
    uint32_t mask_ = 0;  // layerMask as bits, from onStart
};

class PlayerMoveJoystick : public pz::Component {
  public:
    /// This frame's walking speed, units per second (negative: left).
    float horizontalMove = 0;
    pz::Ref<pz::OnScreenJoystick> joystick;
    /// Walking speed at full joystick, units per second.
    float runSpeedHorizontal = 2;
    /// A factor on the walk: the hero moves `horizontalMove` × `runSpeed` units a second.
    float runSpeed = 1.25f;
    /// Upward speed of a jump from the ground, units per second.
    float jumpSpeed = 3.7f;
    /// Upward speed of the jump in the air, units per second.
    float doubleJumpSpeed = 2.5f;
    bool canDoubleJump = false;
    pz::Ref<pz::Rigidbody2D> rb2D;
    pz::Ref<pz::SpriteRenderer> spriteRenderer;
    pz::Ref<pz::Animator> animator;
    std::vector<pz::Ref<pz::AudioSource>> sesler;
    /// The layers whose solids stop the sideways move (it moves the position, not the velocity,
    /// so without a look ahead it would push into walls and through thin ones).
    std::vector<std::string> solidLayers{"Ground"};

    void onStart() override;
    void onFrame() override;
    void onPhysicsStep() override;
    void Jump();

    static void describe(pz::Describe<PlayerMoveJoystick>& d);

  private:
    /// How far the hero may move sideways by `dx` before its box meets a solid.
    float clearAhead(float dx) const;
    uint32_t solidMask_ = 0;  // solidLayers as bits, from onStart
};
