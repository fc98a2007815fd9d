#pragma once
// What the simpler movement controllers share: the jump with one air jump, the facing step of
// the axis-driven heroes, and the look flags of the button- and joystick-driven ones. Each
// controller keeps its own differences (what counts as ground, set or add) in its own file.
#include <string>
#include <vector>

#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/render/sprite_renderer.h"

/// How a jump changes the vertical velocity: replaces it, or adds to the speed it already has.
enum class JumpKind { Set, Add };

/// One jump press of a double-jump controller. From the ground it re-arms the air jump, gives
/// `jumpSpeed` and plays `sound`; in the air, while the air jump is left, it gives
/// `doubleJumpSpeed`, sets "DoubleJump" and spends it; otherwise nothing.
void doubleJump(bool grounded, bool& canDoubleJump, pz::Rigidbody2D& rb, pz::Animator* animator, float jumpSpeed,
                float doubleJumpSpeed, JumpKind kind, pz::AudioSource* sound);

/// The facing step: a positive `x` faces right, a negative one left, 0 keeps the facing; the
/// sign of `localScale.x` follows it and the entity's local scale is set to `localScale`.
void faceToward(float x, bool& facingRight, pz::Vec2& localScale, pz::Transform& t);

/// Mirroring and "Run" from a walking input: a non-zero input mirrors the sprite when below 0;
/// "Run" is whether it is non-zero.
void mirrorAndRun(float input, pz::SpriteRenderer* sprite, pz::Animator* animator);

/// The air and ground flags: in the air "Jump" true and "Run" false; on the ground "Jump",
/// "DoubleJump" and "Falling" false; then "Falling" from the sign of `vy` (unchanged at 0).
void airAndGroundFlags(bool grounded, float vy, pz::Animator* animator);

/// The first sound source of the entity, or null.
pz::AudioSource* firstSound(const std::vector<pz::Ref<pz::AudioSource>>& sesler);
/// All sound sources of the component's entity.
std::vector<pz::Ref<pz::AudioSource>> soundsOf(const pz::Component& c);
