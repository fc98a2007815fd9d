#pragma once
// Two assists a player may choose, both off unless chosen: "checkpointRestart" (a death in a
// platform level starts the hero again at the last checkpoint of the visit instead of the
// level's beginning) and "easyStart" (after a flying level's countdown the level waits for
// the first flap). The setting of the same name (settings.json, PZ_CHECKPOINT_RESTART,
// PZ_EASY_START) gives the value until the player uses a switch; from then the save file keeps
// the player's choice.
#include <string>

#include "platform/engine/component.h"
#include "platform/scene/registry.h"

namespace assists {

bool checkpointRestart();
bool easyStart();
/// By the name of the setting; false (and nothing stored) for another name.
bool on(const std::string& name);
bool set(const std::string& name, bool value);
bool known(const std::string& name);

}  // namespace assists

/// An on/off control pair for one assist, as the sound switches are: `acik` is shown while the
/// assist is off and turns it on, `kapali` the other way round.
class AssistSwitch : public pz::Component {
  public:
    /// "checkpointRestart" or "easyStart".
    std::string ayar;
    pz::EntityRef acik;
    pz::EntityRef kapali;

    void onStart() override;
    void onFrame() override;
    void TurnOn();
    void TurnOff();

    static void describe(pz::Describe<AssistSwitch>& d) {
        d.field("ayar", &AssistSwitch::ayar)
            .field("acik", &AssistSwitch::acik)
            .field("kapali", &AssistSwitch::kapali)
            .op("TurnOn", &AssistSwitch::TurnOn)
            .op("TurnOff", &AssistSwitch::TurnOff);
    }

  private:
    void goster();
};
