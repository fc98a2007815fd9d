#include "progress/level_stars.h"

#include "platform/engine/class_values.h"
#include "platform/engine/engine.h"

namespace {
const char* kAltin = "Altin";
}  // namespace

// ---- StarsHandler ----

void StarsHandler::onStart() { coinsCount = static_cast<int>(pz::Engine::get().findAllWithTag(kAltin).size()); }

int StarsHandler::yildizAdedi(int coinsCount, int left) {
    // No gold in the level means no share to judge: no stars rather than 0 ÷ 0.
    if (coinsCount <= 0) return 0;
    // Multiplied first, so whole percentages (7 of 10 is 70) come out exact.
    double p = static_cast<double>(coinsCount - left) * 100.0 / coinsCount;
    if (p >= 33 && p < 66) return 1;
    if (p >= 66 && p < 70) return 2;
    if (p >= 70) return 3;
    return 0;
}

void StarsHandler::starsAcheived() {
    int left = static_cast<int>(pz::Engine::get().findAllWithTag(kAltin).size());
    int n = yildizAdedi(coinsCount, left);
    // Only ever shows: the icons start hidden in the scene.
    for (int i = 0; i < n && i < static_cast<int>(stars.size()); ++i)
        if (pz::Entity* s = stars[static_cast<size_t>(i)].get()) s->setActive(true);
}

// ---- UIhandler ----

pz::Ref<UIhandler> UIhandler::instance;
namespace {
const bool kResetInstance = pz::ClassValues::add([] { UIhandler::instance = {}; });
}  // namespace

void UIhandler::onCreate() {
    (void)kResetInstance;
    if (!instance) instance = this;
}

void UIhandler::ShowLevelDialog(std::string status, std::string scores) {
    if (auto* s = getComponent<StarsHandler>()) s->starsAcheived();
    if (pz::Entity* d = LevelDialog.get()) d->setActive(true);
    if (pz::Text* t = LevelStatus.get()) t->text = std::move(status);
    if (pz::Text* t = scoreText.get()) t->text = std::move(scores);
}
