#include "progress/start_panels.h"

#include "platform/engine/time.h"

namespace {
void goster(const pz::EntityRef& e, bool on) {
    if (pz::Entity* x = e.get()) x->setActive(on);
}
}  // namespace

// ---- DelayStartScript ----

void DelayStartScript::onStart() { startRoutine(geriSayim()); }

pz::Routine DelayStartScript::geriSayim() {
    pz::Time::timeScale = 0;
    // Real time: the scaled clock is the one standing still.
    double end = pz::Time::realtimeSinceStartup + kSure;
    while (pz::Time::realtimeSinceStartup < end) co_await pz::nextFrame();
    goster(countDown, false);
    pz::Time::timeScale = 1;
}

// ---- infoPanel ----

void infoPanel::onStart() { pz::Time::timeScale = 1; }

void infoPanel::infoPanelAc() {
    pz::Time::timeScale = 0;
    goster(InfoPanel, true);
}

void infoPanel::infoPanelKapat() {
    pz::Time::timeScale = 1;
    goster(InfoPanel, false);
}

void infoPanel::CreditsPanelAc() { goster(CreditsPanel, true); }
void infoPanel::CreditsPanelKapat() { goster(CreditsPanel, false); }
void infoPanel::KullaniciKayitPanelAc() { goster(KullaniciKayitPanel, true); }
void infoPanel::KullaniciKayitPanelKapat() { goster(KullaniciKayitPanel, false); }
