#include "hero/level_hazards.h"

#include "core/audio_manager.h"
#include "hero/player_repawn.h"
#include "platform/anim/animator.h"
#include "platform/engine/class_values.h"
#include "platform/engine/engine.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/collision2d.h"

bool CheckGround::isGrounded = false;

namespace {
const bool kSifirla = pz::ClassValues::add([] { CheckGround::isGrounded = false; });

PlayerRepawn* kahramanin(pz::Entity& e) { return e.compareTag("Player") ? e.getComponent<PlayerRepawn>() : nullptr; }
}  // namespace

void CheckGround::onTriggerBegin(pz::Collider2D& other) {
    if (!other.entity().compareTag("Ground")) return;
    touching_ += 1;
    isGrounded = true;
}

void CheckGround::onTriggerEnd(pz::Collider2D& other) {
    if (!other.entity().compareTag("Ground")) return;
    touching_ = touching_ > 0 ? touching_ - 1 : 0;
    isGrounded = touching_ > 0;
}

void CheckGround::onDestroy() {
    // A sensor that goes away (a scene load) stands on nothing.
    if (touching_ > 0) isGrounded = false;
    touching_ = 0;
}

void CheckPoint::onTriggerBegin(pz::Collider2D& other) {
    PlayerRepawn* pr = kahramanin(other.entity());
    if (!pr) return;
    pz::Vec2 p = transform().position();
    pr->ReachedCheckPoint(p.x, p.y);
    if (auto* a = getComponent<pz::Animator>()) a->setEnabled(true);
}

void DamageObject::onCollisionBegin(pz::Collision2D& c) {
    if (!c.otherCollider) return;
    if (PlayerRepawn* pr = kahramanin(c.otherCollider->entity())) pr->PlayerDamaged();
}

void DamageObject::onTriggerBegin(pz::Collider2D& other) {
    pz::Entity& o = other.entity();
    if (o.compareTag("ninjaKursun")) pz::Engine::get().destroy(o);
}

void DamageSu::onTriggerBegin(pz::Collider2D& other) {
    PlayerRepawn* pr = kahramanin(other.entity());
    if (!pr) return;
    pr->OlmeAnim();
    if (AudioManager* am = AudioManager::main.get()) AudioManager::PlaySound(am->Olme, 1);
}
