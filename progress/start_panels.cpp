#include "progress/start_panels.h"

#include "platform/adservice/ad_service.h"
#include "platform/engine/time.h"

namespace {
bool reklamEkranda() {
    pz::AdService* s = pz::AdService::current();
    return s && s->coversScreen();
}

void goster(const pz::EntityRef& e, bool on) {
    if (pz::Entity* x = e.get()) x->setActive(on);
}
}  // namespace

// ---- DelayStartScript ----

void DelayStartScript::onStart() { startRoutine(geriSayim()); }

double DelayStartScript::kalan() const {
    return bitis > pz::Time::realtimeSinceStartup ? bitis - pz::Time::realtimeSinceStartup : 0;
}

bool DelayStartScript::duraklatildi() const {
    pz::Entity* p = pausePanel.get();
    return p && p->activeInHierarchy();
}

pz::Routine DelayStartScript::geriSayim() {
    pz::Time::timeScale = 0;
    // Real time: the scaled clock is the one standing still. A full-screen ad over the level
    // holds the countdown at its start, so the player always gets the whole of it afterwards.
    bitis = pz::Time::realtimeSinceStartup + kSure;
    while (pz::Time::realtimeSinceStartup < bitis) {
        if (reklamEkranda()) bitis = pz::Time::realtimeSinceStartup + kSure;
        // Under the pause panel the countdown's words would only peek out at its sides.
        goster(countDown, !duraklatildi());
        co_await pz::nextFrame();
    }
    bitis = 0;
    goster(countDown, false);
    // A pause made during the countdown wins over its end.
    if (!duraklatildi()) pz::Time::timeScale = 1;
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
