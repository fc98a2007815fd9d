#pragma once
// What the skin door's panel shows beside the door's own labels: on each card whether the
// skin is the player's and whether it is the one worn, in the button's caption and a mark.
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/scene/registry.h"
#include "platform/ui/text.h"

class SkinPanelStatus : public pz::Component {
  public:
    /// The cards in the door's order: "Ninja", "Ali", "MaskMan", "Can".
    std::vector<pz::Ref<pz::Text>> buttonTexts;
    /// Shown on the card of the skin worn now.
    std::vector<pz::EntityRef> chosenMarks;
    /// "Can" has no bought label of the door's: this one says it for him.
    pz::Ref<pz::Text> canBoughtLabel;
    /// The bought word on the Turkish side (the door's own).
    std::string boughtWord = "BUYED";

    void onFrame() override;

    static void describe(pz::Describe<SkinPanelStatus>& d) {
        d.field("buttonTexts", &SkinPanelStatus::buttonTexts)
            .field("chosenMarks", &SkinPanelStatus::chosenMarks)
            .field("canBoughtLabel", &SkinPanelStatus::canBoughtLabel)
            .field("boughtWord", &SkinPanelStatus::boughtWord);
    }
};
