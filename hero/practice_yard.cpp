/*
 * Hands the input to one hero at a time by switching controllers and ground sensors on or off. The
 * start, a first touch, the number keys and Choose all end in select, which rejects a bad index
 * before it changes anything, quiets the other heroes, then wakes the chosen one and points the
 * camera at it. Choose also ends the wait for a touch, so a later first touch cannot override an
 * explicit choice.
 */
#include "hero/practice_yard.h"

#include <string>

#include "hero/axis_movers.h"
#include "hero/keyboard_movers.h"
#include "hero/level_hazards.h"
#include "hero/touch_movers.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/input/input.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/scene/loader.h"

namespace {

template <class... T>
void enableAll(pz::Entity& e, bool on) {
    // A controller type the hero lacks comes back null and is skipped, so one list serves every
    // hero.
    auto one = [&](pz::Component* c) {
        if (c) c->setEnabled(on);
    };
    (one(e.getComponent<T>()), ...);
}

// Every controller a station's hero may carry.
void drive(pz::Entity& hero, bool on) {
    enableAll<PlayerMove, PlayerMovement, PlayerRotation, PlayerAnimationController, PlayerButtonMove,
              PlayerMoveJoystick, PlayerNinjaMove, Cat, MoveGirlScript>(hero, on);
    for (const pz::EntityRef& r : hero.children())
        if (pz::Entity* child = r.get(); child && child->getComponent<CheckGround>()) child->setActive(on);
}

}  // namespace

// With three heroes, 0 to 2 pass while -1 and 3 fail; a failure also means no waiting for a touch.
bool PracticeYard::touchStationValid() const { return touchStation >= 0 && touchStation < int(heroes.size()); }

void PracticeYard::onStart() {
    const bool touch = pz::Input::touchSeen() && touchStationValid();
    waitingForTouch_ = !touch && touchStationValid();
    select(touch ? touchStation : current);
}

void PracticeYard::onFrame() {
    if (waitingForTouch_ && pz::Input::touchSeen()) {
        waitingForTouch_ = false;
        select(touchStation);
    }
    // The number keys choose a station on the desktop, as the station buttons do.
    for (int i = 0; i < int(heroes.size()) && i < 9; ++i)
        if (pz::Input::getKeyDown(std::to_string(i + 1))) Choose(i);
}

void PracticeYard::Choose(int index) {
    waitingForTouch_ = false;
    select(index);
}

void PracticeYard::select(int index) {
    if (index < 0 || index >= int(heroes.size())) {
        pz::log("PracticeYard: no station " + std::to_string(index));
        return;
    }
    // The one left behind stops where it stands; its sensor goes off before the next one's
    // comes on, so the shared ground flag ends with the driven hero's.
    for (int i = 0; i < int(heroes.size()); ++i) {
        pz::Entity* h = heroes[size_t(i)].get();
        if (!h || i == index) continue;
        drive(*h, false);
        // Only the sideways speed is cleared; a hero left in mid-air keeps its vertical speed.
        if (auto* rb = h->getComponent<pz::Rigidbody2D>()) rb->setVelocity({0, rb->velocity().y});
    }
    CheckGround::isGrounded = false;
    current = index;
    // Must come before the lookup below: it replaces the entity in the slot, so the new cat is the
    // one driven and followed.
    if (index == catStation) freshCat();
    if (pz::Entity* h = heroes[size_t(index)].get()) {
        drive(*h, true);
        if (pz::FollowCamera* cam = camera.get()) cam->target = h->ref();
    }
    for (int i = 0; i < int(controls.size()); ++i)
        if (pz::Entity* c = controls[size_t(i)].get()) c->setActive(i == index);
}

void PracticeYard::freshCat() {
    if (!catTemplate) return;
    pz::EntityRef& slot = heroes[size_t(catStation)];
    if (pz::Entity* old = slot.get()) pz::Engine::get().destroy(*old);
    slot = pz::instantiate(catTemplate, catStart).ref();
}
