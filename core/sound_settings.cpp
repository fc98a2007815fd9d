#include "core/sound_settings.h"

#include "core/save_keys.h"
#include "platform/engine/engine.h"

namespace {

// Muted when the switch reads anything but 0.
void apply(pz::AudioSource* src, const keys::IntKey& key) {
    if (src) src->mute = key.get() != 0;
}

void show(const pz::EntityRef& e, bool on) {
    if (pz::Entity* x = e.get()) x->setActive(on);
}

// One switch of the panel: "acik" turns it on (0), "kapali" off (1); other texts do nothing.
void setSwitch(const std::string& durum, const pz::EntityRef& acik, const pz::EntityRef& kapali,
               const keys::IntKey& key) {
    if (durum == "acik") {
        show(acik, false);
        show(kapali, true);
        key.set(0);
    } else if (durum == "kapali") {
        show(acik, true);
        show(kapali, false);
        key.set(1);
    }
}

}  // namespace

void SesKontrol::onStart() { uygula(); }

void SesKontrol::uygula() {
    sesKontrol = getComponent<pz::AudioSource>();
    apply(sesKontrol, keys::SesDurum);
}

void SesKontrolAnaMenu::onFrame() {
    sesKontrol = getComponent<pz::AudioSource>();
    apply(sesKontrol, keys::SesDurum);
}

void SesKontrolicSes::onStart() { uygula(); }

void SesKontrolicSes::uygula() {
    sesKontrol = getComponent<pz::AudioSource>();
    apply(sesKontrol, keys::IcsesDurum);
}

void sesAyarlariniUygula() {
    pz::Engine& e = pz::Engine::get();
    for (SesKontrol* s : e.findAll<SesKontrol>()) s->uygula();
    for (SesKontrolicSes* s : e.findAll<SesKontrolicSes>()) s->uygula();
    // SesKontrolAnaMenu follows the switch every frame by itself.
}

void SesManager::sesDurum(std::string durum) { setSwitch(durum, sesAcik, sesKapali, keys::SesDurum); }

void SesManager::IcsesDurum(std::string Icdurum) { setSwitch(Icdurum, IcsesAcik, IcsesKapali, keys::IcsesDurum); }

void SesManager::onFrame() {
    bool sesOff = keys::SesDurum.get() == 1;
    show(sesAcik, sesOff);
    show(sesKapali, !sesOff);
    bool icOff = keys::IcsesDurum.get() == 1;
    show(IcsesAcik, icOff);
    show(IcsesKapali, !icOff);
}

void SesManager::describe(pz::Describe<SesManager>& d) {
    d.field("sesAcik", &SesManager::sesAcik)
        .field("sesKapali", &SesManager::sesKapali)
        .field("IcsesAcik", &SesManager::IcsesAcik)
        .field("IcsesKapali", &SesManager::IcsesKapali)
        .op("sesDurum", &SesManager::sesDurum)
        .op("IcsesDurum", &SesManager::IcsesDurum);
}
