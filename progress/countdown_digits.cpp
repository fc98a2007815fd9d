#include "progress/countdown_digits.h"

#include <cmath>

void GeriSayimYazisi::onFrame() {
    DelayStartScript* s = sayac.get();
    pz::Text* t = yazi.get();
    if (!s || !t) return;
    double kalan = s->kalan();
    if (kalan <= 0) return;
    // Four seconds: 3, 2 and 1 a second each, then the go word.
    int sayi = static_cast<int>(std::ceil(kalan)) - 1;
    t->text = sayi >= 1 ? std::to_string(sayi) : basla;
    // Each number pops in a third larger and settles within its second (in steps of 4 px,
    // so the text cache holds a handful of sizes).
    double f = kalan - std::floor(kalan);
    double buyume = 1 + 0.35 * f * f * f;
    t->fontSize = 4 * static_cast<int>(std::lround(boyut * buyume / 4));
}
