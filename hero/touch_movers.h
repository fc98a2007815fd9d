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
    float hInput = 0;
    bool isGround = false;
    pz::EntityRef tagGround;
    /// The layers that count as ground, by name.
    std::vector<std::string> layerMask{"Ground"};
    float runSpeed = 1.5f;
    float jumpSpeed = 3.7f;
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
    float horizontalMove = 0;
    pz::Ref<pz::OnScreenJoystick> joystick;
    float runSpeedHorizontal = 2;
    float runSpeed = 1.25f;
    float jumpSpeed = 3.7f;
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
