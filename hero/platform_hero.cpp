#include "hero/platform_hero.h"

#include <string>

#include "core/audio_manager.h"
#include "core/running_totals.h"
#include "core/save_keys.h"
#include "flying/ninja.h"
#include "flying/oyun_kontrol.h"
#include "hero/hero_bullets.h"
#include "hero/level_hazards.h"
#include "platform/engine/class_values.h"
#include "platform/engine/engine.h"
#include "platform/engine/time.h"
#include "platform/input/input.h"
#include "platform/input/virtual_input.h"
#include "platform/physics/box_collider2d.h"
#include "platform/physics/collider2d.h"
#include "platform/scene/loader.h"

pz::Ref<Ninja> Ninja1::ninjaKod;
pz::Ref<Ninjaorj> Ninjaorj::ninjaKod;

namespace {
const bool kSifirla = pz::ClassValues::add([] {
    Ninja1::ninjaKod = {};
    Ninjaorj::ninjaKod = {};
});

void sesCal(const pz::AudioClip* AudioManager::*slot) {
    if (AudioManager* am = AudioManager::main.get()) AudioManager::PlaySound(am->*slot, 1);
}

// The keys and pad buttons of each action. Space jumps and Left Control fires; the
// arrows up / W swim, E is the tour jump; on a pad A jumps, X fires, B swims, Y tour-jumps.
bool ziplamaTutuluyor() { return pz::Input::getKeyStep("space") || pz::Input::getKeyStep("pad a"); }
bool ziplamaBasildi() { return pz::Input::getKeyStepDown("space") || pz::Input::getKeyStepDown("pad a"); }
bool atesBasildi() { return pz::Input::getKeyStepDown("left ctrl") || pz::Input::getKeyStepDown("pad x"); }
bool yuzmeBasildi() {
    return pz::Input::getKeyStepDown("up") || pz::Input::getKeyStepDown("w") || pz::Input::getKeyStepDown("pad b");
}
bool geziBasildi() { return pz::Input::getKeyStepDown("e") || pz::Input::getKeyStepDown("pad y"); }
}  // namespace

// ---- shared ----

template <class T>
void PlatformHareket::describeOrtak(pz::Describe<T>& d) {
    d.field("dirX", &T::dirX)
        .field("moveSpeed", &T::moveSpeed)
        .field("healthPoints", &T::healthPoints)
        .field("isHurting", &T::isHurting)
        .field("isDead", &T::isDead)
        .field("facingRight", &T::facingRight)
        .field("localScale", &T::localScale)
        .field("jumpSpeed", &T::jumpSpeed)
        .field("doubleJumpSpeed", &T::doubleJumpSpeed)
        .field("canDoubleJump", &T::canDoubleJump)
        .field("yuzmeSpeed", &T::yuzmeSpeed)
        .field("rb", &T::rb)
        .field("anim", &T::anim)
        .field("sesler", &T::sesler)
        .field("NinjaKursun", &T::NinjaKursun)
        .field("fireButton", &T::fireButton)
        .field("launhSpawnPoint", &T::launhSpawnPoint)
        .field("toplamKursun", &T::toplamKursun)
        .field("toplamAltin", &T::toplamAltin)
        .op("Jump", &T::Jump)
        .op("Yuzme", &T::Yuzme)
        .op("JumpGezi", &T::JumpGezi)
        .op("NinjaFire", &T::NinjaFire);
}

void PlatformHareket::bul() {
    pz::Component& c = self();
    rb = c.getComponent<pz::Rigidbody2D>();
    anim = c.getComponent<pz::Animator>();
    sesler.clear();
    for (pz::AudioSource* s : c.entity().getComponents<pz::AudioSource>()) sesler.emplace_back(s);
    localScale = c.transform().localScale;
    kursun() = keys::NinjakursunToplam.get();
}

void PlatformHareket::adimHareket() {
    pz::Rigidbody2D* body = rb.get();
    if (!body) return;
    // Last step's walking input, so walking takes effect one step late.
    body->setVelocity({dirX, body->velocity().y});
    kursunYaz();
    // This step's input walks in the next one.
    dirX = pz::VirtualInput::getAxis("Horizontal") * moveSpeed;
    // Holding jump repeats it whenever the hero has no vertical speed, i.e. as it lands. A new
    // press in the air is the air jump, as the on-screen jump button gives it.
    if (ziplamaTutuluyor() && body->velocity().y == 0)
        Jump();
    else if (ziplamaBasildi() && body->velocity().y != 0)
        Jump();
    // Fire only with a bullet in hand.
    if (atesBasildi() && kursun() > 0) NinjaFire();
    // Our own keys for the on-screen swim and tour-jump buttons.
    if (yuzmeBasildi()) Yuzme();
    if (geziBasildi()) JumpGezi();
}

void PlatformHareket::Jump() {
    pz::Rigidbody2D* body = rb.get();
    if (!body) return;
    if (CheckGround::isGrounded) {
        canDoubleJump = true;
        body->setVelocity({body->velocity().x, jumpSpeed});
        sesCal(&AudioManager::Jump);
    } else if (canDoubleJump) {
        if (pz::Animator* a = anim.get()) a->SetBool("DoubleJump", true);
        body->setVelocity({body->velocity().x, doubleJumpSpeed});
        canDoubleJump = false;
    }
}

void PlatformHareket::JumpGezi() {
    pz::Rigidbody2D* body = rb.get();
    if (!body) return;
    if (CheckGround::isGrounded) {
        canDoubleJump = true;
        body->setVelocity({body->velocity().x, yuzmeSpeed});
        ilkSes();
    } else if (canDoubleJump) {
        if (pz::Animator* a = anim.get()) a->SetBool("DoubleJump", true);
        body->setVelocity({body->velocity().x, doubleJumpSpeed});
        canDoubleJump = false;
    }
}

void PlatformHareket::Yuzme() {
    pz::Rigidbody2D* body = rb.get();
    if (!body) return;
    body->setVelocity({body->velocity().x, yuzmeSpeed});
    ilkSes();
}

void PlatformHareket::NinjaFire() {
    // The on-screen button is hidden at 0, and a bound call must not fire either.
    if (kursun() <= 0) return;
    // The shot's look, then a bullet from the muzzle flying the way the hero faces.
    if (pz::Animator* a = anim.get()) a->Play("Hit");
    pz::Entity* spawn = launhSpawnPoint.get();
    if (NinjaKursun && spawn) {
        pz::Entity& b = pz::instantiate(NinjaKursun, spawn->transform.position(), 0);
        if (auto* m = b.getComponent<NinjaKursunMove>()) m->direction = facingRight;
        // The bullet is gone after 0.7 s at the latest.
        pz::Engine::get().destroy(b, 0.7f);
    }
    // One bullet spent, shown and stored.
    addTo(kursun(), -1);
    kursunYaz();
    keys::NinjakursunToplam.set(kursun());
    sesCal(&AudioManager::KursunAtma);
}

void PlatformHareket::FireButtonAc() {
    if (pz::Entity* b = fireButton.get()) b->setActive(kursun() > 0);
}

void PlatformHareket::kursunYaz() {
    if (pz::Text* t = toplamKursun.get()) t->text = std::to_string(kursun());
    if (pz::Text* t = toplamAltin.get()) t->text = std::to_string(NinjaTotals::altin);
}

void PlatformHareket::ilkSes() {
    if (!sesler.empty())
        if (pz::AudioSource* s = sesler.front().get()) s->play();
}

bool PlatformHareket::kursunAl(pz::Entity& other) {
    if (!other.compareTag("KursunAlma") || other.destroyed()) return false;
    addTo(kursun(), 1);
    kursunYaz();
    keys::NinjakursunToplam.set(kursun());
    sesCal(&AudioManager::KursunAlma);
    pz::Engine::get().destroy(other);
    return true;
}

bool PlatformHareket::altinAl(pz::Entity& other) {
    if (!other.compareTag("Altin") || other.destroyed()) return false;
    addTo(NinjaTotals::altin, 1);
    keys::AltinToplam.set(NinjaTotals::altin);
    kursunYaz();
    sesCal(&AudioManager::altinSes);
    pz::Engine::get().destroy(other);
    return true;
}

// ---- Ninja1 ----

void Ninja1::describe(pz::Describe<Ninja1>& d) { describeOrtak(d); }

void Ninja1::KursunEkle(int n) {
    // Both variants share the stored total; the live counts follow it.
    Ninjakursun = keys::NinjakursunToplam.add(n);
    Ninjaorj::Ninjakursun = Ninjakursun;
}

void Ninja1::onStart() {
    pz::Time::timeScale = 1;
    bul();
    NinjaTotals::altin = keys::AltinToplam.get();
}

void Ninja1::onPhysicsStep() {
    adimHareket();
    SetAnimationState();
    FireButtonAc();
}

void Ninja1::SetAnimationState() {
    pz::Animator* a = anim.get();
    pz::Rigidbody2D* body = rb.get();
    if (!a || !body) return;
    float vy = body->velocity().y;
    if (dirX == 0) a->SetBool("isRunning", false);
    if (vy == 0) {
        a->SetBool("isJumping", false);
        a->SetBool("isFalling", false);
        a->SetBool("DoubleJump", false);
    }
    if (std::fabs(dirX) == 1 && vy == 0) a->SetBool("isRunning", true);
    if (std::fabs(dirX) == 1 && vy <= 0) a->SetBool("isRunning", true);
    if (vy > 0) a->SetBool("isJumping", true);
    if (vy < 0) {
        a->SetBool("isJumping", false);
        a->SetBool("DoubleJump", false);
    }
    if (vy < 2) a->SetBool("isJumping", false);
}

void Ninja1::onLateFrame() { CheckWhereToFace(); }

void Ninja1::CheckWhereToFace() {
    if (dirX > 0) {
        facingRight = true;
        localScale.x = std::fabs(localScale.x);
    } else if (dirX < 0) {
        facingRight = false;
        localScale.x = -std::fabs(localScale.x);
    } else {
        localScale.x = facingRight ? std::fabs(localScale.x) : -std::fabs(localScale.x);
    }
    transform().localScale = localScale;
}

void Ninja1::onTriggerBegin(pz::Collider2D& other) {
    if (!kursunAl(other.entity())) altinAl(other.entity());
}

// ---- Ninjaorj ----

void Ninjaorj::describe(pz::Describe<Ninjaorj>& d) {
    d.field("KusSprite", &Ninjaorj::KusSprite)
        .field("spriteRenderer", &Ninjaorj::spriteRenderer)
        .field("ileriGeriKontrol", &Ninjaorj::ileriGeriKontrol)
        .field("kusSayac", &Ninjaorj::kusSayac)
        .field("kusAnimasyonZaman", &Ninjaorj::kusAnimasyonZaman)
        .field("oyunbitti", &Ninjaorj::oyunbitti)
        .field("oyunKontrol", &Ninjaorj::oyunKontrol);
    describeOrtak(d);
}

void Ninjaorj::onStart() {
    spriteRenderer = getComponent<pz::SpriteRenderer>();
    if (pz::Entity* gc = pz::Engine::get().findWithTag("GameController")) oyunKontrol = gc->getComponent<OyunKontrol>();
    pz::Time::timeScale = 1;
    bul();
}

void Ninjaorj::onFrame() {
    pz::Rigidbody2D* body = rb.get();
    // The tap flap: the whole velocity zeroed, then one ordinary force upward.
    if (pz::Input::tapThisFrame() && oyunbitti && body) {
        body->setVelocity({0, 0});
        body->addForce({0, 100}, pz::ForceMode::Force);
        sesCal(&AudioManager::Jump);
    }
    // Tilt: -10 on the ground too.
    if (body) transform().setRotation(body->velocity().y > 0 ? 10.f : -10.f);
    Animasyon();
}

void Ninjaorj::Animasyon() {
    kusAnimasyonZaman += pz::Time::deltaTime;
    if (kusAnimasyonZaman <= 0.1f || KusSprite.empty()) return;
    kusAnimasyonZaman = 0;
    int n = int(KusSprite.size());
    auto show = [&](int i) {
        if (pz::SpriteRenderer* s = spriteRenderer.get(); s && i >= 0 && i < n) s->sprite = KusSprite[size_t(i)];
    };
    if (ileriGeriKontrol) {
        show(kusSayac);
        kusSayac += 1;
        if (kusSayac >= n) {
            kusSayac = n - 1;
            ileriGeriKontrol = false;
        }
    } else {
        kusSayac -= 1;
        show(kusSayac);
        if (kusSayac <= 0) {
            kusSayac = 1;
            ileriGeriKontrol = true;
        }
    }
}

void Ninjaorj::onPhysicsStep() {
    adimHareket();
    FireButtonAc();
}

void Ninjaorj::onTriggerBegin(pz::Collider2D& other) {
    pz::Entity& o = other.entity();
    if (o.compareTag("Enemy") && oyunbitti) {
        oyunbitti = false;
        sesCal(&AudioManager::BoxVurmaSes);
        if (OyunKontrol* ok = oyunKontrol.get()) ok->oyunbitti();
        if (auto* box = getComponent<pz::BoxCollider2D>()) box->setEnabled(false);
    }
    if (!kursunAl(o)) altinAl(o);
}
