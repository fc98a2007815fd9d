#include "hero/keyboard_movers.h"

#include "hero/controller_common.h"
#include "hero/level_hazards.h"
#include "platform/engine/time.h"
#include "platform/input/input.h"
#include "platform/physics/physics_world.h"

namespace {
void setActive(const pz::EntityRef& e, bool on) {
    if (pz::Entity* x = e.get()) x->setActive(on);
}
float gravityY() {
    pz::PhysicsWorld* w = pz::PhysicsWorld::current();
    return w ? w->gravity().y : 0.f;
}
}  // namespace

// ---- PlayerMove ----

void PlayerMove::describe(pz::Describe<PlayerMove>& d) {
    d.field("runSpeed", &PlayerMove::runSpeed)
        .field("jumpSpeed", &PlayerMove::jumpSpeed)
        .field("doubleJumpSpeed", &PlayerMove::doubleJumpSpeed)
        .field("canDoubleJump", &PlayerMove::canDoubleJump)
        .field("rb2D", &PlayerMove::rb2D)
        .field("betterJump", &PlayerMove::betterJump)
        .field("fallMultiplier", &PlayerMove::fallMultiplier)
        .field("lowJumpMultiplier", &PlayerMove::lowJumpMultiplier)
        .field("spriteRenderer", &PlayerMove::spriteRenderer)
        .field("animator", &PlayerMove::animator)
        .field("dustLeft", &PlayerMove::dustLeft)
        .field("dustRight", &PlayerMove::dustRight)
        .field("sesler", &PlayerMove::sesler);
}

void PlayerMove::onStart() {
    pz::Time::timeScale = 1;
    rb2D = getComponent<pz::Rigidbody2D>();
    sesler = soundsOf(*this);
}

void PlayerMove::onFrame() {
    pz::Rigidbody2D* body = rb2D.get();
    if (!body) return;
    bool grounded = CheckGround::isGrounded;
    // Space held jumps again on every frame the sensor still touches ground; in the air only a
    // new press spends the air jump.
    if (pz::Input::getKey("space") && (grounded || pz::Input::getKeyDown("space")))
        doubleJump(grounded, canDoubleJump, *body, animator.get(), jumpSpeed, doubleJumpSpeed, JumpKind::Set,
                   firstSound(sesler));
    if (!grounded) {
        setActive(dustLeft, false);
        setActive(dustRight, false);
    }
    airAndGroundFlags(grounded, body->velocity().y, animator.get());
}

void PlayerMove::onPhysicsStep() {
    pz::Rigidbody2D* body = rb2D.get();
    if (!body) return;
    pz::Animator* a = animator.get();
    pz::SpriteRenderer* sprite = spriteRenderer.get();
    bool grounded = CheckGround::isGrounded;
    float vy = body->velocity().y;
    // Walking: right wins over left; no key stops the hero at once.
    int dir = 0;
    if (pz::Input::getKey("d") || pz::Input::getKey("right"))
        dir = 1;
    else if (pz::Input::getKey("a") || pz::Input::getKey("left"))
        dir = -1;
    body->setVelocity({float(dir) * runSpeed, vy});
    if (a) a->SetBool("Run", dir != 0);
    if (dir != 0) {
        if (sprite) sprite->flipX = dir < 0;
        // The dust trails behind the feet: on the left when running right.
        if (grounded) {
            setActive(dustLeft, dir > 0);
            setActive(dustRight, dir < 0);
        }
    } else {
        setActive(dustLeft, false);
        setActive(dustRight, false);
    }

    // The fall gains extra gravity; a rise with Space held gains it too.
    if (betterJump) {
        float g = gravityY(), dt = pz::Time::fixedDeltaTime;
        pz::Vec2 v = body->velocity();
        if (v.y < 0) v.y += g * fallMultiplier * dt;
        if (v.y > 0 && pz::Input::getKey("space")) v.y += g * lowJumpMultiplier * dt;
        body->setVelocity(v);
    }
}

// ---- PlayerMovement ----

void PlayerMovement::describe(pz::Describe<PlayerMovement>& d) {
    d.field("speed", &PlayerMovement::speed)
        .field("jumpSpeed", &PlayerMovement::jumpSpeed)
        .field("rb", &PlayerMovement::rb)
        .op("Jump", &PlayerMovement::Jump);
}

void PlayerMovement::onStart() { rb = getComponent<pz::Rigidbody2D>(); }

void PlayerMovement::onPhysicsStep() {
    pz::Rigidbody2D* body = rb.get();
    if (!body) return;
    // Multiplied by the step time too, so `speed` is in units per step-second squared.
    float vx = pz::Input::getAxis("Horizontal") * speed * pz::Time::fixedDeltaTime;
    body->setVelocity({vx, body->velocity().y});
    if (pz::Input::getKeyStepDown("space") && body->velocity().y == 0) Jump();
}

void PlayerMovement::Jump() {
    pz::Rigidbody2D* body = rb.get();
    if (body && CheckGround::isGrounded) body->setVelocity({body->velocity().x, jumpSpeed});
}

// ---- PlayerRotation / PlayerAnimationController ----

void PlayerRotation::onStart() { localTransform = &transform(); }

void PlayerRotation::onFrame() {
    if (!localTransform) return;
    if (pz::Input::getKey("a"))
        localTransform->localScale = {-1, 1};
    else if (pz::Input::getKey("d"))
        localTransform->localScale = {1, 1};
}

void PlayerAnimationController::onStart() { animator = getComponent<pz::Animator>(); }

void PlayerAnimationController::onFrame() {
    if (pz::Animator* a = animator.get()) a->SetBool("isRunning", pz::Input::getKey("d") || pz::Input::getKey("a"));
}
