#include "hero/controller_common.h"

#include <cmath>

#include "platform/engine/entity.h"

void doubleJump(bool grounded, bool& canDoubleJump, pz::Rigidbody2D& rb, pz::Animator* animator, float jumpSpeed,
                float doubleJumpSpeed, JumpKind kind, pz::AudioSource* sound) {
    pz::Vec2 v = rb.velocity();
    auto give = [&](float speed) { rb.setVelocity({v.x, kind == JumpKind::Add ? v.y + speed : speed}); };
    if (grounded) {
        canDoubleJump = true;
        give(jumpSpeed);
        if (sound) sound->play();
    } else if (canDoubleJump) {
        if (animator) animator->SetBool("DoubleJump", true);
        give(doubleJumpSpeed);
        canDoubleJump = false;
    }
}

void faceToward(float x, bool& facingRight, pz::Vec2& localScale, pz::Transform& t) {
    if (x > 0)
        facingRight = true;
    else if (x < 0)
        facingRight = false;
    localScale.x = facingRight ? std::fabs(localScale.x) : -std::fabs(localScale.x);
    t.localScale = localScale;
}

void mirrorAndRun(float input, pz::SpriteRenderer* sprite, pz::Animator* animator) {
    if (sprite && input != 0) sprite->flipX = input < 0;
    if (animator) animator->SetBool("Run", input != 0);
}

void airAndGroundFlags(bool grounded, float vy, pz::Animator* animator) {
    if (!animator) return;
    if (!grounded) {
        animator->SetBool("Jump", true);
        animator->SetBool("Run", false);
    } else {
        animator->SetBool("Jump", false);
        animator->SetBool("DoubleJump", false);
        animator->SetBool("Falling", false);
    }
    if (vy < 0)
        animator->SetBool("Falling", true);
    else if (vy > 0)
        animator->SetBool("Falling", false);
}

pz::AudioSource* firstSound(const std::vector<pz::Ref<pz::AudioSource>>& sesler) {
    return sesler.empty() ? nullptr : sesler.front().get();
}

std::vector<pz::Ref<pz::AudioSource>> soundsOf(const pz::Component& c) {
    std::vector<pz::Ref<pz::AudioSource>> out;
    for (pz::AudioSource* s : c.entity().getComponents<pz::AudioSource>()) out.emplace_back(s);
    return out;
}
