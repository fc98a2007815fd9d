#include "flying/ninja.h"

#include <string>

#include "core/audio_manager.h"
#include "core/flap_input.h"
#include "core/interstitial_request.h"
#include "core/save_keys.h"
#include "flying/crash_feedback.h"
#include "flying/oyun_kontrol.h"
#include "platform/engine/class_values.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/time.h"
#include "platform/physics/collider2d.h"
#include "platform/scene/scene_manager.h"
#include "platform/services/game_services.h"
#include "platform/store/prefs.h"

pz::Ref<Ninja> Ninja::ninjaKod;

namespace {
const bool kSifirla = pz::ClassValues::add([] { Ninja::ninjaKod = {}; });

void sesCal(const pz::AudioClip* AudioManager::*slot) {
    AudioManager* am = AudioManager::main.get();
    if (!am) return;  // a scene without sound effects
    AudioManager::PlaySound(am->*slot, 1);
}

void yaz(const pz::Ref<pz::Text>& t, int v) {
    if (pz::Text* x = t.get()) x->text = std::to_string(v);
}

void goster(pz::EntityRef e) {
    if (e.alive()) e->setActive(true);
}
}  // namespace

void Ninja::describe(pz::Describe<Ninja>& d) {
    d.field("spriteRenderer", &Ninja::spriteRenderer)
        .field("ileriGeriKontrol", &Ninja::ileriGeriKontrol)
        .field("kusSayac", &Ninja::kusSayac)
        .field("kusAnimasyonZaman", &Ninja::kusAnimasyonZaman)
        .field("rb", &Ninja::rb)
        .field("oyunbitti", &Ninja::oyunbitti)
        .field("oyunKontrol", &Ninja::oyunKontrol)
        .field("reklamSayaci", &Ninja::reklamSayaci)
        .field("toplamAltin", &Ninja::toplamAltin)
        .field("toplamFruit", &Ninja::toplamFruit)
        .field("levelEkranAltiin", &Ninja::levelEkranAltiin)
        .field("LevelSonuHighAltinText", &Ninja::LevelSonuHighAltinText)
        .field("oyunSonuAltinText", &Ninja::oyunSonuAltinText)
        .field("oyunSonuFruitText", &Ninja::oyunSonuFruitText)
        .field("levelFruit", &Ninja::levelFruit)
        .field("levelAltiin", &Ninja::levelAltiin)
        .field("levelHighAltiin", &Ninja::levelHighAltiin)
        .field("ElTiklama", &Ninja::ElTiklama)
        .field("sesler", &Ninja::sesler)
        .field("toplamaEfekti", &Ninja::toplamaEfekti)
        .field("pausePanel", &Ninja::pausePanel)
        .field("oyunSonuPanel", &Ninja::oyunSonuPanel)
        .field("GameOverPanel", &Ninja::GameOverPanel)
        .op("Jump", &Ninja::Jump)
        .op("HileAltinFruitAl", &Ninja::HileAltinFruitAl);
}

void Ninja::onStart() {
    // Own parts, and the course from the entity tagged "GameController".
    spriteRenderer = getComponent<pz::SpriteRenderer>();
    rb = getComponent<pz::Rigidbody2D>();
    if (pz::Entity* gc = pz::Engine::get().findWithTag("GameController")) oyunKontrol = gc->getComponent<OyunKontrol>();
    if (!oyunKontrol) pz::log("Ninja: no OyunKontrol on an entity tagged GameController");

    // Totals and counters from the store.
    fruit = keys::FruitToplam.get();
    altin = keys::AltinToplam.get();
    LevelBitirme = keys::LevelBitirme.get();
    levelHighAltiin = keys::LevelSonuHighAltiin.get();
    reklamSayaci = keys::ReklamKayit.get();

    pz::log("ReklamKayit:" + std::to_string(reklamSayaci));

    // Every third death brings an interstitial; the counter resets whether or not one was ready.
    if (reklamSayaci >= 3) {
        if (InterstitialAds* ad = InterstitialAds::live()) ad->ShowInterstitialAd();
        reklamSayaci = 0;
        keys::ReklamKayit.set(0);
    }
}

void Ninja::onFrame() {
    // Counters.
    yaz(toplamAltin, altin);
    yaz(toplamFruit, fruit);
    yaz(levelEkranAltiin, levelAltiin);

    // Tilt with the vertical speed.
    if (rb) transform().setRotation(rb->velocity().y > 0 ? 10.f : -10.f);

    // The flap. A press while time stands still for a count (the start's, a resume's) flaps all
    // the same: its force waits in the body's velocity for the first physics step once time
    // runs. Under the pause panel nothing is pressed for the run.
    if (pz::Entity* p = pausePanel.get(); p && p->activeInHierarchy()) return;
    if (flapPressed()) Jump();
}

void Ninja::Jump() {
    if (pz::Rigidbody2D* body = rb.get()) {
        body->setVelocity({0, 0});
        body->addForce({0, 100}, pz::ForceMode::Force);
    }
    sesCal(&AudioManager::Jump);
}

void Ninja::onTriggerBegin(pz::Collider2D& other) {
    // Once the run is over the contact shape is off; contacts gathered in the same step as the
    // crash or the finish must not start a second ending.
    if (auto* kutu = getComponent<pz::BoxCollider2D>(); kutu && !kutu->enabled()) return;
    pz::Entity& o = other.entity();
    if (o.compareTag("Fruit")) meyveAl(o);
    if (o.compareTag("Altin")) altinAl(o);
    if (o.compareTag("Enemy")) carp();
    if (o.compareTag("levelbitsin")) bitir();
}

void Ninja::meyveAl(pz::Entity& meyve) {
    addTo(fruit, 1);
    addTo(levelFruit, 1);
    parilti(meyve.transform.position());
    pz::Engine::get().destroy(meyve);
    keys::FruitToplam.set(fruit);
    keys::LevelSonuAltiin.set(levelFruit);
    sesCal(&AudioManager::fruitSes);
}

void Ninja::altinAl(pz::Entity& parca) {
    // The gold piece belongs to the course's pool and comes round again: hidden now, shown
    // when the course places its column again.
    parca.setActive(false);
    parilti(parca.transform.position());
    addTo(altin, 1);
    addTo(levelAltiin, 1);
    keys::AltinToplam.set(altin);
    sesCal(&AudioManager::altinSes);
}

void Ninja::carp() {
    // The run ends; time goes on and the hero keeps falling.
    oyunbitti = false;
    sesCal(&AudioManager::BoxVurmaSes);
    if (OyunKontrol* ok = oyunKontrol.get()) ok->oyunbitti();
    kutuyuKapat();
    if (auto* efekt = getComponent<CrashFeedback>()) efekt->baslat();
    // One more death towards the next interstitial.
    reklamSayaci += 1;
    keys::ReklamKayit.set(reklamSayaci);
    // The panel, with the run's totals on it.
    goster(GameOverPanel);
    sonTopamlariGoster();
}

void Ninja::bitir() {
    // The run is over: one more level finished, counted in the store.
    addTo(LevelBitirme, 1);
    oyunbitti = false;
    sesCal(&AudioManager::LevelSonu);
    if (OyunKontrol* ok = oyunKontrol.get()) ok->oyunbitti();
    kutuyuKapat();
    keys::LevelBitirme.set(LevelBitirme);
    // The game stands still behind the panel.
    pz::Time::timeScale = 0;
    // The panel, with the run's totals on it.
    goster(oyunSonuPanel);
    sonTopamlariGoster();
    // The best run's fruit count, kept when this run beats it.
    if (levelFruit > keys::LevelSonuHighAltiin.get()) keys::LevelSonuHighAltiin.set(levelFruit);
    levelHighAltiin = keys::LevelSonuHighAltiin.get();
    yaz(LevelSonuHighAltinText, levelHighAltiin);
    // The finish count goes to the board; nothing comes back from it.
    if (pz::GameServices* gs = pz::GameServices::current())
        gs->submitScore("LevelCompletion", pz::Prefs::getInt(keys::LevelBitirme.name, LevelBitirme));

    // The next level unlocks and this one's stars rise. Progress keys are the level's scene
    // name; a scene with another name has none.
    std::string sahne = pz::SceneManager::current() ? pz::SceneManager::current()->activeName() : "";
    auto sonraki = keys::nextLevelKey(sahne);
    if (!sonraki) {
        pz::log("Ninja: scene \"" + sahne + "\" is not a numbered level; no unlock, no stars");
        return;
    }
    keys::unlockLevel(*sonraki);
    if (int deger = keys::starValueForFruits(levelFruit); deger > 0) keys::raiseLevelProgress(sahne, deger);
}

void Ninja::sonTopamlariGoster() {
    yaz(oyunSonuAltinText, keys::AltinToplam.get());
    yaz(oyunSonuFruitText, keys::FruitToplam.get());
}

void Ninja::parilti(pz::Vec2 yer) {
    if (!toplamaEfekti) return;
    pz::Entity& e = pz::instantiate(toplamaEfekti, yer, 0);
    pz::Engine::get().destroy(e, 1);
}

void Ninja::kutuyuKapat() {
    if (auto* kutu = getComponent<pz::BoxCollider2D>()) kutu->setEnabled(false);
}

void Ninja::HileAltinFruitAl() {
    addTo(altin, 300);
    yaz(toplamAltin, altin);
    addTo(fruit, 15);
    yaz(toplamFruit, fruit);
    keys::AltinToplam.set(altin);
    keys::FruitToplam.set(fruit);
}
