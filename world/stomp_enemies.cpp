#include "world/stomp_enemies.h"

#include "core/audio_manager.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/collision2d.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/scene/loader.h"
#include "world/camera_shake.h"

namespace {

bool isHero(const pz::Entity& e) { return e.compareTag("Player"); }

void spawnAt(const pz::TemplateRef& t, const pz::EntityRef& point, const pz::Component& owner) {
    if (!t) {
        pz::log("a box on " + owner.entity().name + " has no item template set");
        return;
    }
    const pz::Transform& at = point ? point->transform : owner.transform();
    pz::instantiate(t, at.position(), at.rotation());
}

void activateFirstChild(pz::Entity& e) {
    if (!e.children().empty())
        if (pz::Entity* c = e.children().front().get()) c->setActive(true);
}

// A hero landing on `self`: sent up, a box opened (its first child shown), a life taken.
template <class T>
void stompedBy(T& self, pz::Entity& hero, bool opens = false) {
    self.bounce(hero);
    if (opens) activateFirstChild(self.entity());
    self.LosseLifeAndHit();
    self.CheckLife();
}

// At exactly no life left: hidden (when it goes), then EnemyDie after `delay` seconds.
template <class T>
void dieWhenEmpty(T& self, float delay, bool hide) {
    if (self.lifes != 0) return;
    if (hide) self.hideSprite();
    self.invoke(&T::EnemyDie, delay);
}

template <class T>
void describeCounter(pz::Describe<T>& d) {
    d.field("animator", &LifeCounter::animator, pz::animatorWith({"Hit"}))
        .field("spriteRenderer", &LifeCounter::spriteRenderer)
        .field("JumpForce", &LifeCounter::JumpForce)
        .field("lifes", &LifeCounter::lifes)
        .op("LosseLifeAndHit", &T::LosseLifeAndHit)
        .op("CheckLife", &T::CheckLife)
        .op("EnemyDie", &T::EnemyDie);
}

}  // namespace

// ---- the shared counter ----

void LifeCounter::LosseLifeAndHit() {
    --lifes;
    if (animator) animator->Play("Hit");
    AudioManager::PlaySound(AudioManager::main ? AudioManager::main->BoxVurmaSes : nullptr, 1);
}

void LifeCounter::bounce(pz::Entity& body) const {
    if (auto* rb = body.getComponent<pz::Rigidbody2D>()) rb->setVelocity({0, JumpForce});
}

void LifeCounter::hideSprite() {
    if (spriteRenderer) spriteRenderer->setEnabled(false);
}

// ---- JumpDamage ----

void JumpDamage::describe(pz::Describe<JumpDamage>& d) {
    describeCounter(d);
    d.field("destroyParticle", &JumpDamage::destroyParticle);
}

void JumpDamage::onCollisionBegin(pz::Collision2D& c) {
    if (isHero(c.otherBodyEntity())) stompedBy(*this, c.otherBodyEntity());
}

void JumpDamage::onTriggerBegin(pz::Collider2D& other) {
    if (!isHero(other.entity())) return;
    LosseLifeAndHit();
    CheckLife();
    KameraCinamShake::Shake(5, 0.1f);
}

void JumpDamage::CheckLife() {
    if (lifes == 0 && destroyParticle) destroyParticle->setActive(true);
    dieWhenEmpty(*this, 0.2f, true);
}

void JumpDamage::EnemyDie() { pz::Engine::get().destroy(entity()); }

// ---- JumpDamageKursun ----

void JumpDamageKursun::describe(pz::Describe<JumpDamageKursun>& d) {
    describeCounter(d);
    d.field("destroyParticle", &JumpDamageKursun::destroyParticle);
}

void JumpDamageKursun::onCollisionBegin(pz::Collision2D& c) {
    if (isHero(c.otherBodyEntity())) stompedBy(*this, c.otherBodyEntity());
}

void JumpDamageKursun::onTriggerBegin(pz::Collider2D& other) {
    if (!other.entity().compareTag("ninjaKursun")) return;
    LosseLifeAndHit();
    CheckLife();
    pz::Engine::get().destroy(other.entity());
}

void JumpDamageKursun::CheckLife() {
    if (lifes == 0 && destroyParticle) destroyParticle->setActive(true);
    dieWhenEmpty(*this, 0.2f, true);
}

void JumpDamageKursun::EnemyDie() { pz::Engine::get().destroy(entity()); }

// ---- BoxEnemy ----

void BoxEnemy::describe(pz::Describe<BoxEnemy>& d) {
    describeCounter(d);
    d.field("bulletTemplate1", &BoxEnemy::bulletTemplate1).field("launhSpawnPoint1", &BoxEnemy::launhSpawnPoint1);
}

void BoxEnemy::onCollisionBegin(pz::Collision2D& c) {
    if (isHero(c.otherBodyEntity())) stompedBy(*this, c.otherBodyEntity(), true);
}

void BoxEnemy::CheckLife() { dieWhenEmpty(*this, 0.1f, true); }

void BoxEnemy::EnemyDie() {
    pz::Engine::get().destroy(entity(), 0.05f);
    spawnAt(bulletTemplate1, launhSpawnPoint1, *this);
}

// ---- BoxOpen ----

void BoxOpen::describe(pz::Describe<BoxOpen>& d) {
    describeCounter(d);
    d.field("bulletTemplate1", &BoxOpen::bulletTemplate1)
        .field("bulletTemplate2", &BoxOpen::bulletTemplate2)
        .field("launhSpawnPoint1", &BoxOpen::launhSpawnPoint1)
        .field("launhSpawnPoint2", &BoxOpen::launhSpawnPoint2);
}

void BoxOpen::onCollisionBegin(pz::Collision2D& c) {
    if (isHero(c.otherBodyEntity())) stompedBy(*this, c.otherBodyEntity(), true);
}

void BoxOpen::CheckLife() { dieWhenEmpty(*this, 0.1f, true); }

void BoxOpen::EnemyDie() {
    pz::Engine::get().destroy(entity(), 0.05f);
    spawnAt(bulletTemplate1, launhSpawnPoint1, *this);
    spawnAt(bulletTemplate2, launhSpawnPoint2, *this);
}

// ---- BoxSoru ----

void BoxSoru::describe(pz::Describe<BoxSoru>& d) {
    describeCounter(d);
    d.field("bulletTemplate1", &BoxSoru::bulletTemplate1).field("launhSpawnPoint1", &BoxSoru::launhSpawnPoint1);
}

void BoxSoru::onCollisionBegin(pz::Collision2D& c) {
    if (isHero(c.otherBodyEntity())) stompedBy(*this, c.otherBodyEntity());
}

void BoxSoru::CheckLife() { dieWhenEmpty(*this, 0.1f, false); }

void BoxSoru::EnemyDie() { spawnAt(bulletTemplate1, launhSpawnPoint1, *this); }

// ---- BoxSoruAltin ----

void BoxSoruAltin::describe(pz::Describe<BoxSoruAltin>& d) { describeCounter(d); }

void BoxSoruAltin::onTriggerBegin(pz::Collider2D& other) {
    if (!isHero(other.entity())) return;
    if (pz::Rigidbody2D* rb = other.attachedRigidbody()) bounce(rb->entity());
    LosseLifeAndHit();
    CheckLife();
}

void BoxSoruAltin::CheckLife() { dieWhenEmpty(*this, 0.1f, false); }

// What the gold box gives comes from its children (its hit animation, the back piece).
void BoxSoruAltin::EnemyDie() {}

// ---- BoxKirma ----

void BoxKirma::describe(pz::Describe<BoxKirma>& d) {
    d.field("particle", &BoxKirma::particle).field("sr", &BoxKirma::sr).field("bc", &BoxKirma::bc);
}

void BoxKirma::onCreate() {
    particle = entity().getComponentInChildren<pz::ParticleSystem>(true);
    sr = getComponent<pz::SpriteRenderer>();
    bc = getComponent<pz::BoxCollider2D>();
}

void BoxKirma::onTriggerBegin(pz::Collider2D& other) {
    // Whole → breaking, once: a second collider of the hero does not break it again.
    if (breaking_ || !isHero(other.entity())) return;
    breaking_ = true;
    startRoutine(Break());
    AudioManager::PlaySound(AudioManager::main ? AudioManager::main->BoxVurmaSes : nullptr, 1);
}

pz::Routine BoxKirma::Break() {
    if (particle) particle->play();
    if (sr) sr->setEnabled(false);
    if (bc) bc->setEnabled(false);
    co_await pz::seconds(particle ? particle->startLifetimeMax() : 0.f);
    pz::Engine::get().destroy(entity());
}
