#include "world/platforms.h"

#include "core/audio_manager.h"
#include "platform/engine/log.h"
#include "platform/engine/time.h"
#include "platform/input/input.h"
#include "platform/input/virtual_input.h"
#include "platform/physics/collision2d.h"
#include "platform/physics/rigidbody2d.h"
#include "world/patrol_enemies.h"

// ---- PlatformMove ----

void PlatformMove::describe(pz::Describe<PlatformMove>& d) {
    d.field("speed", &PlatformMove::speed)
        .field("waitTime", &PlatformMove::waitTime)
        .field("moveSpots", &PlatformMove::moveSpots)
        .field("startWaitTime", &PlatformMove::startWaitTime)
        .field("i", &PlatformMove::i);
}

void PlatformMove::onStart() {
    waitTime = startWaitTime;
    releaseOwnSpots(entity(), moveSpots);
}

void PlatformMove::onFrame() {
    if (!walkSpots(transform(), moveSpots, i, waitTime, startWaitTime, speed)) {
        if (!warned_) pz::log("PlatformMove: " + entity().name + " has no waypoint to travel to");
        warned_ = true;
    }
}

// The rider is the body that touched us: a collider on a child of the hero must not be torn
// off the hero and carried alone.
void PlatformMove::onCollisionBegin(pz::Collision2D& c) {
    pz::Entity& rider = c.otherBodyEntity();
    if (&rider != &entity()) rider.setParent(&entity(), true);
}

void PlatformMove::onCollisionEnd(pz::Collision2D& c) {
    pz::Entity& rider = c.otherBodyEntity();
    if (rider.parent() == &entity()) rider.setParent(nullptr, true);
}

// ---- Platform ----

void Platform::describe(pz::Describe<Platform>& d) {
    d.field("effector", &Platform::effector)
        .field("startWaitTime", &Platform::startWaitTime)
        .field("waitedTime", &Platform::waitedTime);
}

void Platform::onStart() {
    effector = getComponent<pz::PlatformEffector2D>();
    if (!effector) pz::log("Platform: no PlatformEffector2D on " + entity().name);
}

void Platform::onFrame() {
    using pz::Input;
    // Letting go of a down key restarts the hold.
    if (Input::getKeyUp("down") || Input::getKeyUp("s")) waitedTime = startWaitTime;
    // Holding one opens the platform once the hold is over.
    if (Input::getKey("down") || Input::getKey("s")) {
        if (waitedTime <= 0) {
            if (effector) effector->rotationalOffset = 180;
            waitedTime = startWaitTime;
        } else {
            waitedTime -= pz::Time::deltaTime;
        }
    }
    // A jump closes it again. The on-screen and gamepad jump count too: without them a
    // player on a phone could never close a platform once dropped through it.
    if ((Input::getKey("space") || pz::VirtualInput::getButton("Jump")) && effector) effector->rotationalOffset = 0;
}

// ---- Trampoline ----

void Trampoline::describe(pz::Describe<Trampoline>& d) {
    d.field("animator", &Trampoline::animator, pz::animatorWith({"JumpTramp"}))
        .field("JumpForce", &Trampoline::JumpForce);
}

void Trampoline::onCollisionBegin(pz::Collision2D& c) {
    pz::Entity& other = c.otherBodyEntity();
    if (!other.compareTag("Player")) return;
    AudioManager::PlaySound(AudioManager::main ? AudioManager::main->Jump : nullptr, 1);
    if (auto* rb = other.getComponent<pz::Rigidbody2D>()) rb->setVelocity({0, JumpForce});
    if (animator) animator->Play("JumpTramp");
}
