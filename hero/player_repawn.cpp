#include "hero/player_repawn.h"

#include <cmath>
#include <string>

#include "core/assists.h"
#include "core/audio_manager.h"
#include "core/interstitial_request.h"
#include "core/save_keys.h"
#include "hero/checkpoint_memory.h"
#include "platform/anim/animator.h"
#include "platform/engine/class_values.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/time.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/scene_manager.h"

pz::Ref<PlayerRepawn> PlayerRepawn::playerRepawn;

namespace {
const bool kSifirla = pz::ClassValues::add([] { PlayerRepawn::playerRepawn = {}; });

void sesCal(const pz::AudioClip* AudioManager::*slot) {
    if (AudioManager* am = AudioManager::main.get()) AudioManager::PlaySound(am->*slot, 1);
}

std::string sahneAdi() {
    pz::SceneManager* sm = pz::SceneManager::current();
    return sm ? sm->activeName() : std::string();
}
}  // namespace

void PlayerRepawn::describe(pz::Describe<PlayerRepawn>& d) {
    d.field("zaman", &PlayerRepawn::zaman)
        .field("zamanSayac", &PlayerRepawn::zamanSayac)
        .field("zamanDoluyorYazi", &PlayerRepawn::zamanDoluyorYazi)
        .field("canText", &PlayerRepawn::canText)
        .field("checkPointPositionX", &PlayerRepawn::checkPointPositionX)
        .field("checkPointPositionY", &PlayerRepawn::checkPointPositionY)
        .field("anim", &PlayerRepawn::anim)
        .field("transition", &PlayerRepawn::transition)
        .field("immortal", &PlayerRepawn::immortal)
        .field("spriteRenderer", &PlayerRepawn::spriteRenderer)
        .field("collider", &PlayerRepawn::collider)
        .field("ZırhImage", &PlayerRepawn::ZırhImage)
        .field("ZırhVar", &PlayerRepawn::ZırhVar)
        .field("Alindi", &PlayerRepawn::Alindi)
        .field("can", &PlayerRepawn::can)
        .field("reklamSayaci", &PlayerRepawn::reklamSayaci)
        .field("zamanSayiyor", &PlayerRepawn::zamanSayiyor)
        .field("oldu", &PlayerRepawn::oldu)
        .op("PlayerDamaged", &PlayerRepawn::PlayerDamaged)
        .op("OlmeAnim", &PlayerRepawn::OlmeAnim)
        .op("ZamanBitinceOlmeAnim", &PlayerRepawn::ZamanBitinceOlmeAnim)
        .op("ImmortalKapat", &PlayerRepawn::ImmortalKapat)
        .op("SpriteDuzelt", &PlayerRepawn::SpriteDuzelt);
}

void PlayerRepawn::onCreate() { playerRepawn = pz::Ref<PlayerRepawn>(this); }

void PlayerRepawn::onDestroy() {
    if (playerRepawn.get() == this) playerRepawn = {};
}

void PlayerRepawn::onStart() {
    // The level clock starts at 233 s.
    zaman = 233;
    if (pz::Text* t = zamanSayac.get()) t->text = "233";
    immortal = false;
    spriteRenderer = getComponent<pz::SpriteRenderer>();
    collider = getComponent<pz::Collider2D>();
    // Every third death brings an interstitial; the count of deaths is kept in the store.
    reklamSayaci = keys::ReklamKayit.get();
    pz::log("ReklamKayit:" + std::to_string(reklamSayaci));
    // With no ad manager alive nothing was shown, so the count stays for the next start.
    if (reklamSayaci >= 3) {
        if (InterstitialAds* ad = InterstitialAds::live()) {
            ad->ShowInterstitialAd();
            reklamSayaci = 0;
            keys::ReklamKayit.set(0);
        } else {
            pz::log("PlayerRepawn: no ad manager; the death count stays at " + std::to_string(reklamSayaci));
        }
    }
    canYaz();
    // A death's reload starts the level from its beginning; with the checkpoint assist chosen,
    // at the last checkpoint of this visit instead.
    std::optional<pz::Vec2> at = CheckpointMemory::respawnPoint(sahneAdi());
    if (at && assists::checkpointRestart()) {
        if (auto* body = getComponent<pz::Rigidbody2D>())
            body->moveTo(*at);
        else
            transform().setPosition(*at);
        pz::log("PlayerRepawn: back at the checkpoint (" + std::to_string(at->x) + ", " + std::to_string(at->y) + ")");
    }
}

void PlayerRepawn::onFrame() {
    // Only a scene that turns the count-down on has one (none shipped does).
    if (!zamanSayiyor || oldu || zaman <= 0) return;
    saniyeBirikimi_ += pz::Time::deltaTime;
    while (saniyeBirikimi_ >= 1 && zaman > 0) {
        saniyeBirikimi_ -= 1;
        zaman -= 1;
        if (pz::Text* t = zamanSayac.get()) t->text = std::to_string(int(zaman));
    }
    if (zaman <= 0) ZamanBitinceOlmeAnim();
}

void PlayerRepawn::onTriggerBegin(pz::Collider2D& other) {
    pz::Entity& o = other.entity();
    if (o.destroyed()) return;  // the hero's body and feet can both report one piece
    // Shield pickup.
    if (o.compareTag("ZırhAlma")) {
        immortal = true;
        sesCal(&AudioManager::KalkanAlma);
        invoke(&PlayerRepawn::ImmortalKapat, 11);
        if (ZırhVar) {
            if (pz::Entity* z = ZırhImage.get()) z->setActive(false);
        } else {
            if (pz::Entity* z = ZırhImage.get()) z->setActive(true);
            Alindi = 1;
            pz::Engine::get().destroy(o);
        }
    }
    // Enemy bullet.
    if (o.compareTag("kursun") && !o.destroyed()) {
        if (immortal) {
            boya({0, 1, 0, 1});
        } else {
            can -= 1;
            canYaz();
            sesCal(&AudioManager::CanAzalma);
            boya({1, 0, 0, 1});
            // Out of lives: the hero dies.
            if (can <= 0 && !oldu) OlmeAnim();
        }
        invoke(&PlayerRepawn::SpriteDuzelt, 0.5f);
        pz::Engine::get().destroy(o);
    }
}

void PlayerRepawn::PlayerDamaged() {
    if (!immortal) {
        OlmeAnim();
        return;
    }
    boya({1, 0, 0, 1});
    invoke(&PlayerRepawn::SpriteDuzelt, 0.5f);
}

void PlayerRepawn::olumBasla() {
    if (pz::Animator* a = anim.get()) a->Play("Hit");
    if (pz::Entity* t = transition.get()) t->setActive(true);
}

void PlayerRepawn::OlmeAnim() {
    // A second death while the first one's reload is pending is the same death.
    if (oldu) return;
    oldu = true;
    // The hit look and the fade, then nothing more touches the hero.
    olumBasla();
    if (pz::Collider2D* c = collider.get()) c->setEnabled(false);
    // One more death towards the next interstitial.
    reklamSayaci += 1;
    keys::ReklamKayit.set(reklamSayaci);
    sesCal(&AudioManager::Olme);
    // The level reloads 2 s later.
    invoke(&PlayerRepawn::ChangeScene, 2);
}

void PlayerRepawn::ZamanBitinceOlmeAnim() {
    if (oldu) return;
    oldu = true;
    olumBasla();
    invoke(&PlayerRepawn::ChangeScene, 2);
}

void PlayerRepawn::ChangeScene() {
    std::string sahne = sahneAdi();
    CheckpointMemory::reloadAfterDeath(sahne);
    if (pz::SceneManager* sm = pz::SceneManager::current()) sm->loadScene(sahne);
}

void PlayerRepawn::ImmortalKapat() {
    immortal = false;
    if (pz::Entity* z = ZırhImage.get()) z->setActive(false);
}

void PlayerRepawn::SpriteDuzelt() { boya({1, 1, 1, 1}); }

void PlayerRepawn::ReachedCheckPoint(float x, float y) {
    keys::CheckPointPositionX.set(x);
    keys::CheckPointPositionY.set(y);
    CheckpointMemory::reached(sahneAdi(), {x, y});
}

void PlayerRepawn::boya(pz::Color c) {
    // Looked up each time: a skin swap may replace the renderer.
    if (auto* s = getComponent<pz::SpriteRenderer>()) s->color = c;
}

void PlayerRepawn::canYaz() {
    if (pz::Text* t = canText.get()) t->text = std::to_string(can);
}
