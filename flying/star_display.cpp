#include "flying/star_display.h"

#include <algorithm>

#include "flying/ninja.h"

void StarDisplay::describe(pz::Describe<StarDisplay>& d) {
    d.field("ninja", &StarDisplay::ninja).field("yildizlar", &StarDisplay::yildizlar);
}

void StarDisplay::onFrame() {
    // Runs only while the panel is shown, also with time stopped behind it.
    Ninja* n = ninja.get();
    if (!n) return;
    int kazanilan = std::min(n->levelFruit, 3);
    for (size_t i = 0; i < yildizlar.size(); ++i)
        if (pz::Entity* y = yildizlar[i].get()) y->setActive(static_cast<int>(i) < kazanilan);
}
