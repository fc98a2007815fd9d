#include "progress/start_panels.h"

#include <algorithm>

#include "core/assists.h"
#include "core/flap_input.h"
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

void DelayStartScript::onStart() {
    if (atStart) countIn(kSure);
}

double DelayStartScript::kalan() const {
    return bitis > pz::Time::realtimeSinceStartup ? bitis - pz::Time::realtimeSinceStartup : 0;
}

bool DelayStartScript::duraklatildi() const {
    pz::Entity* p = pausePanel.get();
    return p && p->activeInHierarchy();
}

void DelayStartScript::countIn(double seconds) {
    double end = pz::Time::realtimeSinceStartup + seconds;
    sure_ = seconds;
    bitis = std::max(bitis, end);
    // A count already running (or waiting for the first flap) takes the new end.
    if (!holding_) startRoutine(geriSayim());
}

pz::Routine DelayStartScript::geriSayim() {
    holding_ = true;
    pz::Time::timeScale = 0;
    for (;;) {
        // Real time: the scaled clock is the one standing still. A full-screen ad over the level
        // holds the count at its start, so the player always gets the whole of it afterwards.
        while (pz::Time::realtimeSinceStartup < bitis) {
            if (reklamEkranda()) bitis = pz::Time::realtimeSinceStartup + sure_;
            // A flap during the count is the run's first: the easy start has nothing to wait for.
            flapped_ = flapped_ || flapPressed();
            // Under the pause panel the countdown's words would only peek out at its sides.
            goster(countDown, !duraklatildi());
            co_await pz::nextFrame();
        }
        bitis = 0;
        goster(countDown, false);
        // A pause made during the count wins over its end; the resume counts in again.
        if (duraklatildi()) break;
        if (!atStart || flapped_ || !assists::easyStart()) {
            pz::Time::timeScale = 1;
            break;
        }
        // The easy start: frozen until the first flap, with the hint showing.
        waiting_ = true;
        while (bitis == 0 && !duraklatildi() && !flapPressed()) {
            goster(countDown, true);
            co_await pz::nextFrame();
        }
        waiting_ = false;
        goster(countDown, false);
        if (bitis > 0) continue;  // a count-in came meanwhile
        if (duraklatildi()) break;
        flapped_ = true;
        pz::Time::timeScale = 1;
        break;
    }
    holding_ = false;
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
