#pragma once
// Text drawn in the world (signs, labels over the level), anchored at the entity's position.
#include <string>

#include "platform/render/draw_list.h"
#include "platform/render/text_style.h"
#include "platform/scene/registry.h"

namespace pz {

class WorldText : public Drawable {
  public:
    std::string text;
    /// Pixels on the 720-pixel-tall reference screen (so 120 is one world unit).
    int fontSize = 36;
    Color color{1, 1, 1, 1};
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool bold = false;
    /// Wrap width in world units; 0 keeps each line whole.
    float width = 0;

    void draw(Renderer& r) override;
    void hashState(StateHash& h) const override;

    static void describe(Describe<WorldText>& d) {
        d.field("text", &WorldText::text)
            .field("fontSize", &WorldText::fontSize)
            .field("color", &WorldText::color)
            .enumField("alignment", &WorldText::alignment, PZ_TEXT_ANCHOR_NAMES)
            .field("bold", &WorldText::bold)
            .field("width", &WorldText::width)
            .field("sortingOrder", &WorldText::sortingOrder);
    }
};

}  // namespace pz
