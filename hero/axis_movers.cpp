#include "hero/axis_movers.h"

#include <cmath>
#include <sstream>
#include <string>

#include "hero/controller_common.h"
#include "platform/engine/entity.h"
#include "platform/engine/log.h"
#include "platform/input/input.h"
#include "platform/input/virtual_input.h"
#include "platform/physics/collider2d.h"

namespace {
// A float as the log shows it: "5", "-2.5".
std::string shown(float v) {
    std::ostringstream s;
    s << v;
    return s.str();
}
}  // namespace

// ---- PlayerNinjaMove ----

void PlayerNinjaMove::describe(pz::Describe<PlayerNinjaMove>& d) {
    d.field("runSpeed", &PlayerNinjaMove::runSpeed)
        .field("jumpSpeed", &PlayerNinjaMove::jumpSpeed)
        .field("rb", &PlayerNinjaMove::rb)
        .field("movX", &PlayerNinjaMove::movX)
        .field("facingRight", &PlayerNinjaMove::facingRight)
        .field("localScale", &PlayerNinjaMove::localScale)
        .field("animator", &PlayerNinjaMove::animator);
}

void PlayerNinjaMove::onStart() {
    rb = getComponent<pz::Rigidbody2D>();
    animator = getComponent<pz::Animator>();
    localScale = transform().localScale;
}

void PlayerNinjaMove::onFrame() {
    movX = pz::VirtualInput::getAxis("Horizontal") * runSpeed;
    // No ground check here: each press is a jump, wherever the hero is.
    pz::Rigidbody2D* body = rb.get();
    if (body && pz::VirtualInput::getButtonDown("Jump")) body->setVelocity({body->velocity().x, jumpSpeed});
    SetAnimationState();
}

void PlayerNinjaMove::onPhysicsStep() {
    if (pz::Rigidbody2D* body = rb.get()) body->setVelocity({movX, body->velocity().y});
    pz::log("RunSpeed;" + shown(runSpeed));
    pz::log("MovX;" + shown(movX));
}

void PlayerNinjaMove::onLateFrame() { CheckWhereToFace(); }

void PlayerNinjaMove::CheckWhereToFace() { faceToward(movX, facingRight, localScale, transform()); }

void PlayerNinjaMove::SetAnimationState() {
    pz::Animator* a = animator.get();
    pz::Rigidbody2D* body = rb.get();
    if (!a || !body) return;
    float vy = body->velocity().y;
    if (movX == 0) {
        a->SetBool("isWalking", false);
        a->SetBool("isRunning", false);
    }
    if (vy == 0) {
        a->SetBool("isJumping", false);
        a->SetBool("isFalling", false);
    }
    a->SetBool("isRunning", movX != 0 && vy == 0);
    a->SetBool("isSliding", pz::Input::getKey("down") && std::fabs(movX) == 10);
    if (vy > 0) a->SetBool("isJumping", true);
    if (vy < 0) {
        a->SetBool("isJumping", false);
        a->SetBool("isFalling", true);
    }
}

// ---- Cat ----

void Cat::describe(pz::Describe<Cat>& d) {
    d.field("dirX", &Cat::dirX)
        .field("moveSpeed", &Cat::moveSpeed)
        .field("healthPoints", &Cat::healthPoints)
        .field("isHurting", &Cat::isHurting)
        .field("isDead", &Cat::isDead)
        .field("facingRight", &Cat::facingRight)
        .field("localScale", &Cat::localScale)
        .field("rb", &Cat::rb)
        .field("anim", &Cat::anim)
        .field("sesler", &Cat::sesler);
}

void Cat::onStart() {
    rb = getComponent<pz::Rigidbody2D>();
    anim = getComponent<pz::Animator>();
    sesler = soundsOf(*this);
    localScale = transform().localScale;
}

void Cat::onFrame() {
    // A dead cat lies still: no walking, no jumping.
    if (isDead) return;
    dirX = pz::Input::getAxisRaw("Horizontal") * moveSpeed;
    pz::Rigidbody2D* body = rb.get();
    if (body && pz::Input::getButtonDown("Jump") && body->velocity().y == 0) {
        body->addForce({0, 200});
        if (pz::AudioSource* s = firstSound(sesler)) s->play();
    }
    // Takes effect from the next frame.
    moveSpeed = pz::Input::getKey("left shift") ? 2.f : 1.f;
}

void Cat::onPhysicsStep() {
    SetAnimationState();
    // While hurt the knock-back plays out instead of being overwritten by walking.
    if (pz::Rigidbody2D* body = rb.get(); body && !isHurting) body->setVelocity({dirX, body->velocity().y});
}

void Cat::onLateFrame() { CheckWhereToFace(); }

void Cat::CheckWhereToFace() { faceToward(dirX, facingRight, localScale, transform()); }

void Cat::SetAnimationState() {
    pz::Animator* a = anim.get();
    pz::Rigidbody2D* body = rb.get();
    if (!a || !body) return;
    float vy = body->velocity().y;
    if (dirX == 0) a->SetBool("isRunning", false);
    if (vy == 0) {
        a->SetBool("isJumping", false);
        a->SetBool("isFalling", false);
    }
    a->SetBool("isRunning", dirX != 0 && vy == 0);
    if (vy > 0) a->SetBool("isJumping", true);
    if (vy < 0) {
        a->SetBool("isJumping", false);
        a->SetBool("isFalling", true);
    }
}

void Cat::onTriggerBegin(pz::Collider2D& other) {
    if (isDead) return;
    bool fire = other.entity().name == "Fire";
    if (fire) healthPoints -= 1;
    if (fire && healthPoints > 0) {
        if (pz::Animator* a = anim.get()) a->SetTrigger("isHurting");
        startRoutine(Hurt());
    } else {
        dirX = 0;
        isDead = true;
        if (pz::Animator* a = anim.get()) a->SetBool("isDead", true);
    }
}

pz::Routine Cat::Hurt() {
    isHurting = true;
    if (pz::Rigidbody2D* body = rb.get()) {
        body->setVelocity({0, 0});
        // Knocked up and backwards.
        body->addForce({facingRight ? -200.f : 200.f, 200});
    }
    co_await pz::seconds(0.5f);
    isHurting = false;
}

// ---- MoveGirlScript ----

void MoveGirlScript::describe(pz::Describe<MoveGirlScript>& d) {
    d.field("dirX", &MoveGirlScript::dirX).field("rb", &MoveGirlScript::rb);
}

void MoveGirlScript::onStart() { rb = getComponent<pz::Rigidbody2D>(); }

void MoveGirlScript::onFrame() { dirX = pz::Input::getAxis("Horizontal"); }

void MoveGirlScript::onPhysicsStep() {
    // The vertical speed is held at 0 on every step: gravity never builds up a fall.
    if (pz::Rigidbody2D* body = rb.get()) body->setVelocity({dirX * 5, 0});
}
