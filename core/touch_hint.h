#pragma once
// Texts that name keys have a second row naming touches ("KEY_touch" beside "KEY"); on a touch
// screen that row is the one shown. TouchHint does it for one text of a screen.
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/scene/registry.h"
#include "platform/ui/text.h"

/// On a touch screen, the "TABLE.KEY_touch" row of a "TABLE.KEY" in the chosen language (a
/// text naming touches where KEY's names keys); empty elsewhere or without such a row.
std::string touchVariant(const std::string& tableKey);

/// Puts the touch row of `textKey` into a Text once a touch screen is known: at its start, or
/// at the first touch after.
class TouchHint : public pz::Component {
  public:
    /// "TABLE.KEY" of the text; the table must hold both KEY and KEY_touch.
    std::string textKey;
    /// The Text to change; none: the one on this entity. A text inside a closed dialog gets no
    /// frames, so its hint sits on an entity that is always active and names it here, and the
    /// dialog opens with the right words.
    pz::Ref<pz::Text> text;

    void onStart() override { apply(); }
    void onFrame() override {
        if (!shown_) apply();
    }

    static void describe(pz::Describe<TouchHint>& d);

  private:
    bool shown_ = false;
    void apply();
};
