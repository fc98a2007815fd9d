#include "flying/game_over_summary.h"

#include <string>

#include "core/save_keys.h"
#include "flying/ninja.h"

void GameOverSummary::describe(pz::Describe<GameOverSummary>& d) {
    d.field("ninja", &GameOverSummary::ninja)
        .field("runGoldText", &GameOverSummary::runGoldText)
        .field("runFruitText", &GameOverSummary::runFruitText)
        .field("bestText", &GameOverSummary::bestText);
}

void GameOverSummary::onFrame() {
    // Runs only while the panel is shown; the best is the stored one, which only a finished
    // run raises.
    Ninja* n = ninja.get();
    if (!n) return;
    auto yaz = [](const pz::Ref<pz::Text>& t, int v) {
        if (pz::Text* x = t.get()) x->text = std::to_string(v);
    };
    yaz(runGoldText, n->levelAltiin);
    yaz(runFruitText, n->levelFruit);
    yaz(bestText, keys::LevelSonuHighAltiin.get());
}
