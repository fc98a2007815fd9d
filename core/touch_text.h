#pragma once
// Texts that name keys have a row naming touches beside them ("KEY_touch" next to "KEY" in a
// text table): on a touch screen that row is shown instead, in the chosen language.
#include <string>

#include "platform/engine/component.h"
#include "platform/scene/registry.h"

/// On a touch screen, the "TABLE.KEY_touch" row of a "TABLE.KEY" in the chosen language (a
/// text naming touches where KEY's names keys); empty elsewhere or without such a row.
std::string touchVariant(const std::string& tableKey);

/// A line of text (its entity's Text) that names keys: from the first
/// touch on, it shows the row naming touches. The language switch then translates it as any
/// other text of its table.
class TouchText : public pz::Component {
  public:
    /// "TABLE.KEY" of the line's text.
    std::string textKey;

    void onStart() override { onFrame(); }
    void onFrame() override;

    static void describe(pz::Describe<TouchText>& d) { d.field("textKey", &TouchText::textKey); }

  private:
    bool shown_ = false;
};
