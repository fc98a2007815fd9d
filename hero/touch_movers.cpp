#include "hero/touch_movers.h"

#include <algorithm>
#include <cmath>

#include "hero/controller_common.h"
#include "hero/level_hazards.h"
#include "platform/engine/engine.h"
#include "platform/engine/layers.h"
#include "platform/engine/log.h"
#include "platform/engine/time.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/physics2d.h"

namespace {
uint32_t layersMask(const std::vector<std::string>& names, const std::string& who) {
    uint32_t m = 0;
    for (const std::string& n : names) {
        int i = pz::Layers::index(n);
        if (i < 0)
            pz::log(who + ": no layer named \"" + n + "\"");
        else
            m |= 1u << unsigned(i);
    }
    return m;
}
}  // namespace

// ---- PlayerButtonMove ----

void PlayerButtonMove::describe(pz::Describe<PlayerButtonMove>& d) {
    d.field("hInput", &PlayerButtonMove::hInput)
        .field("isGround", &PlayerButtonMove::isGround)
        .field("tagGround", &PlayerButtonMove::tagGround)
        .field("layerMask", &PlayerButtonMove::layerMask)
        .field("runSpeed", &PlayerButtonMove::runSpeed)
        .field("jumpSpeed", &PlayerButtonMove::jumpSpeed)
        .field("doubleJumpSpeed", &PlayerButtonMove::doubleJumpSpeed)
        .field("canDoubleJump", &PlayerButtonMove::canDoubleJump)
        .field("rb2D", &PlayerButtonMove::rb2D)
        .field("animator", &PlayerButtonMove::animator)
        .field("spriteRenderer", &PlayerButtonMove::spriteRenderer)
        .field("sesler", &PlayerButtonMove::sesler)
        .op("MobileMove", &PlayerButtonMove::MobileMove)
        .op("Jump", &PlayerButtonMove::Jump);
}

void PlayerButtonMove::onStart() {
    pz::Time::timeScale = 1;
    rb2D = getComponent<pz::Rigidbody2D>();
    sesler = soundsOf(*this);
    // The probe is the hero's child "CheckGround"; the hero sits at the top of the hierarchy.
    std::string path = entity().name + "/CheckGround";
    pz::Entity* probe = pz::Engine::get().findPath(path);
    tagGround = probe ? probe->ref() : pz::EntityRef();
    if (!probe) pz::log("PlayerButtonMove: no ground probe at " + path);
    mask_ = layersMask(layerMask, "PlayerButtonMove");
}

void PlayerButtonMove::onFrame() {
    pz::Entity* probe = tagGround.get();
    isGround = probe && bool(pz::Physics2D::linecast(transform().position(), probe->transform.position(), mask_));
    Move(hInput);
}

void PlayerButtonMove::Move(float horizontal) {
    if (pz::Rigidbody2D* body = rb2D.get()) body->setVelocity({runSpeed * horizontal, body->velocity().y});
}

void PlayerButtonMove::MobileMove(float input) {
    hInput = input;
    mirrorAndRun(input, spriteRenderer.get(), animator.get());
    // "Falling" follows the vertical velocity here, as in the other controllers.
    pz::Rigidbody2D* body = rb2D.get();
    airAndGroundFlags(isGround, body ? body->velocity().y : 0.f, animator.get());
}

void PlayerButtonMove::Jump() {
    // Adds to the vertical speed the hero already has.
    if (pz::Rigidbody2D* body = rb2D.get())
        doubleJump(isGround, canDoubleJump, *body, animator.get(), jumpSpeed, doubleJumpSpeed, JumpKind::Add,
                   firstSound(sesler));
}

// ---- PlayerMoveJoystick ----

void PlayerMoveJoystick::describe(pz::Describe<PlayerMoveJoystick>& d) {
    d.field("horizontalMove", &PlayerMoveJoystick::horizontalMove)
        .field("joystick", &PlayerMoveJoystick::joystick)
        .field("runSpeedHorizontal", &PlayerMoveJoystick::runSpeedHorizontal)
        .field("runSpeed", &PlayerMoveJoystick::runSpeed)
        .field("jumpSpeed", &PlayerMoveJoystick::jumpSpeed)
        .field("doubleJumpSpeed", &PlayerMoveJoystick::doubleJumpSpeed)
        .field("canDoubleJump", &PlayerMoveJoystick::canDoubleJump)
        .field("rb2D", &PlayerMoveJoystick::rb2D)
        .field("spriteRenderer", &PlayerMoveJoystick::spriteRenderer)
        .field("animator", &PlayerMoveJoystick::animator)
        .field("sesler", &PlayerMoveJoystick::sesler)
        .field("solidLayers", &PlayerMoveJoystick::solidLayers)
        .op("Jump", &PlayerMoveJoystick::Jump);
}

void PlayerMoveJoystick::onStart() {
    rb2D = getComponent<pz::Rigidbody2D>();
    sesler = soundsOf(*this);
    solidMask_ = layersMask(solidLayers, "PlayerMoveJoystick");
}

void PlayerMoveJoystick::onFrame() {
    mirrorAndRun(horizontalMove, spriteRenderer.get(), animator.get());
    pz::Rigidbody2D* body = rb2D.get();
    airAndGroundFlags(CheckGround::isGrounded, body ? body->velocity().y : 0.f, animator.get());
}

void PlayerMoveJoystick::onPhysicsStep() {
    pz::OnScreenJoystick* j = joystick.get();
    horizontalMove = (j ? j->Horizontal : 0.f) * runSpeedHorizontal;
    float dx = horizontalMove * pz::Time::fixedDeltaTime * runSpeed;
    if (dx == 0) return;
    pz::Vec2 p = transform().position();
    transform().setPosition({p.x + clearAhead(dx), p.y});
}

float PlayerMoveJoystick::clearAhead(float dx) const {
    const pz::Collider2D* box = getComponent<pz::Collider2D>();
    if (!box) return dx;
    pz::Bounds2D b = box->bounds();
    float dir = dx > 0 ? 1.f : -1.f;
    float half = b.size().x * 0.5f;
    float centreX = b.center().x;
    // A small gap keeps the box off the wall, so it never starts the next step inside it.
    const float skin = 0.01f;
    float allowed = std::fabs(dx);
    // Feet, middle and head: a ledge at any height stops the move.
    for (float y : {b.min.y + 0.05f, b.center().y, b.max.y - 0.05f}) {
        pz::RaycastHit2D hit = pz::Physics2D::raycast({centreX, y}, {dir, 0}, half + allowed + skin, solidMask_);
        if (hit && hit.collider != box && !hit.collider->isTrigger)
            allowed = std::min(allowed, std::max(0.f, hit.distance - half - skin));
    }
    return dir * allowed;
}

void PlayerMoveJoystick::Jump() {
    if (pz::Rigidbody2D* body = rb2D.get())
        doubleJump(CheckGround::isGrounded, canDoubleJump, *body, animator.get(), jumpSpeed, doubleJumpSpeed,
                   JumpKind::Set, firstSound(sesler));
}
