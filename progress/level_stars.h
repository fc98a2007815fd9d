#pragma once
// Stars at the end of a level: `StarsHandler` gives 1, 2 or 3 depending on how much of the
// level's gold was collected; `UIhandler` is the level-end dialog that shows them with two text lines.
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/scene/registry.h"
#include "platform/ui/text.h"

class StarsHandler : public pz::Component {
  public:
    /// The dialog's three star icons, first to third; hidden in the scene.
    std::vector<pz::EntityRef> stars;
    /// Gold ("Altin") entities in the level when it started.
    int coinsCount = 0;

    void onStart() override;
    void starsAcheived();
    /// The stars a share earns: 33–66 % one, 66–70 % two, 70 % and up three. Under 33 %, or a
    /// level without gold (no share at all), earns none.
    static int yildizAdedi(int coinsCount, int left);

    static void describe(pz::Describe<StarsHandler>& d) {
        d.field("stars", &StarsHandler::stars)
            .field("coinsCount", &StarsHandler::coinsCount)
            .op("starsAcheived", &StarsHandler::starsAcheived);
    }
};

class UIhandler : public pz::Component {
  public:
    pz::EntityRef LevelDialog;
    pz::Ref<pz::Text> LevelStatus;
    pz::Ref<pz::Text> scoreText;
    /// The first UIhandler created (reads empty once its scene is gone).
    static pz::Ref<UIhandler> instance;

    void onCreate() override;
    void ShowLevelDialog(std::string status, std::string scores);

    static void describe(pz::Describe<UIhandler>& d) {
        d.field("LevelDialog", &UIhandler::LevelDialog)
            .field("LevelStatus", &UIhandler::LevelStatus)
            .field("scoreText", &UIhandler::scoreText);
    }
};
