#pragma once
// Texts that name keys have a second row naming touches ("KEY_touch" beside "KEY"); on a touch
// screen that row is the one shown. TouchHint does it for one text of a screen.
#include <string>

#include "platform/engine/component.h"
#include "platform/scene/registry.h"

/// On a touch screen, the "TABLE.KEY_touch" row of a "TABLE.KEY" in the chosen language (a
/// text naming touches where KEY's names keys); empty elsewhere or without such a row.
std::string touchVariant(const std::string& tableKey);

/// Puts the touch row of `textKey` into its entity's Text once a touch screen is known: when
/// it is first shown, whenever it is shown again (a dialog opening), or at the first touch.
class TouchHint : public pz::Component {
  public:
    /// "TABLE.KEY" of the text; the table must hold both KEY and KEY_touch.
    std::string textKey;

    void onStart() override { apply(); }
    // Shown again before it is drawn: a dialog opening never flashes the keys' words.
    void onActivationChanged(bool shown) override {
        if (shown && !shown_) apply();
    }
    void onFrame() override {
        if (!shown_) apply();
    }

    static void describe(pz::Describe<TouchHint>& d);

  private:
    bool shown_ = false;
    void apply();
};
