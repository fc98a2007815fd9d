#include "progress/countdown_digits.h"

#include <cmath>

#include "core/audio_manager.h"
#include "platform/engine/time.h"

namespace {
void goster(pz::Text* t, bool on) {
    if (t && t->entity().activeSelf() != on) t->entity().setActive(on);
}
}  // namespace

void CountdownDigits::onStart() {
    goster(basla.get(), false);
    if (pz::Text* h = ipucu.get()) ipucuBoyut_ = h->fontSize;
}

void CountdownDigits::nabiz(double now) {
    pz::Text* h = ipucu.get();
    if (!h) return;
    // A slow beat, a tenth larger at its top, in steps of 2 px (a handful of cached sizes).
    double buyume = 1 + 0.1 * (0.5 + 0.5 * std::sin(now * 2 * 3.14159265358979 * 1.25));
    h->fontSize = 2 * static_cast<int>(std::lround(ipucuBoyut_ * buyume / 2));
}

void CountdownDigits::onFrame() {
    DelayStartScript* s = sayac.get();
    pz::Text* t = yazi.get();
    if (!s || !t) return;
    double kalan = s->kalan();
    double now = pz::Time::realtimeSinceStartup;
    if (s->waitingForFirstFlap()) {
        // The easy start waits for the first flap: no number, no "when" hint, the how-to line.
        goster(hazir.get(), false);
        goster(t, false);
        goster(ipucu.get(), false);
        return;
    }
    if (kalan > 0) {
        sayiyor_ = true;
        goster(ipucu.get(), true);
        nabiz(now);
        // Four seconds: "Hazır ol!" first, then 3, 2 and 1 a second each, in one place.
        int sayi = static_cast<int>(std::ceil(kalan));
        bool hazirda = sayi > 3 && hazir.get();
        goster(hazir.get(), hazirda);
        goster(t, !hazirda);
        t->text = std::to_string(std::min(sayi, 3));
        // Each number pops in a third larger and settles within its second (in steps of 4 px,
        // so the text cache holds a handful of sizes).
        double f = kalan - std::floor(kalan);
        double buyume = 1 + 0.35 * f * f * f;
        t->fontSize = 4 * static_cast<int>(std::lround(boyut * buyume / 4));
        return;
    }
    // Time runs (a pause held at the countdown's end waits for the resume): the go word, alone.
    if (sayiyor_ && pz::Time::timeScale > 0) {
        sayiyor_ = false;
        baslaBitis_ = now + kBaslaSure;
        goster(basla.get(), true);
        if (baslaSesi) AudioManager::PlaySound(baslaSesi, 0.8f);
    }
    if (baslaBitis_ >= 0 && now >= baslaBitis_) {
        baslaBitis_ = -1;
        goster(basla.get(), false);
    }
}
