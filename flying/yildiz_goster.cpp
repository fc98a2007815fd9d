#include "flying/yildiz_goster.h"

#include <algorithm>

#include "flying/ninja.h"

void YildizGoster::describe(pz::Describe<YildizGoster>& d) {
    d.field("ninja", &YildizGoster::ninja).field("yildizlar", &YildizGoster::yildizlar);
}

void YildizGoster::onFrame() {
    // Runs only while the panel is shown, also with time stopped behind it.
    Ninja* n = ninja.get();
    if (!n) return;
    int kazanilan = std::min(n->levelFruit, 3);
    for (size_t i = 0; i < yildizlar.size(); ++i)
        if (pz::Entity* y = yildizlar[i].get()) y->setActive(static_cast<int>(i) < kazanilan);
}
