#pragma once
// The game-over panel's account of the run: the gold and fruit picked up in it, and the best
// run's fruit, as the level-end panel gives them.
#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/scene/registry.h"
#include "platform/ui/text.h"

class Ninja;

class GameOverSummary : public pz::Component {
  public:
    pz::Ref<Ninja> ninja;
    pz::Ref<pz::Text> runGoldText;
    pz::Ref<pz::Text> runFruitText;
    pz::Ref<pz::Text> bestText;

    void onFrame() override;

    static void describe(pz::Describe<GameOverSummary>& d);
};
