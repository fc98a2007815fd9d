#pragma once
// A help line that gets out of the way: shown when the level starts, hidden after a while of
// play, and shown or hidden again with a key; on a touch screen it names the touches. It sits on an always-active
// parent (an inactive entity gets no frames) and switches the line's entity.
#include <string>

#include "platform/engine/component.h"
#include "platform/scene/registry.h"

class HintTimeout : public pz::Component {
  public:
    pz::EntityRef hint;
    /// Seconds of level time the line stays up.
    float seconds = 60;
    /// Shows or hides it at any time.
    std::string toggleKey = "h";
    /// "TABLE.KEY" of the line's text: on a touch screen its KEY_touch row shows instead.
    std::string textKey;

    void onFrame() override;

    static void describe(pz::Describe<HintTimeout>& d) {
        d.field("hint", &HintTimeout::hint)
            .field("seconds", &HintTimeout::seconds)
            .field("toggleKey", &HintTimeout::toggleKey)
            .field("textKey", &HintTimeout::textKey);
    }

  private:
    bool timedOut_ = false;
    bool touchShown_ = false;
};
