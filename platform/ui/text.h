#pragma once
// A UI text (UTF-8, Turkish letters included) laid out in its RectTransform's rectangle.
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/render/text_style.h"
#include "platform/scene/registry.h"

namespace pz {

class Renderer;
struct Rect;
struct StateHash;

class Text : public Component {
  public:
    std::string text;
    /// Reference pixels.
    int fontSize = 28;
    Color color{0.2f, 0.2f, 0.2f, 1};
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool bold = false;
    /// Wrap lines at the rectangle's width.
    bool wrap = true;
    /// Drawn around the letters when not transparent, so the text reads on any background.
    Color outlineColor{0, 0, 0, 0};

    TextStyle style(float scale) const;
    /// The style it is drawn in: the font made smaller, when it has to be, until the text fits
    /// its rectangle (every line, and the lines together), never past the edge.
    TextStyle fittedStyle(Renderer& r, const Rect& rect, float scale) const;
    /// The drawn text's width and height at `st` in `rect` (wrapped when it wraps).
    static Vec2 extent(Renderer& r, std::string_view s, const TextStyle& st, float width);
    void draw(Renderer& r, const Rect& rect, float scale) const;
    void hash(StateHash& h) const;

    static void describe(Describe<Text>& d) {
        d.field("text", &Text::text)
            .field("fontSize", &Text::fontSize)
            .field("color", &Text::color)
            .enumField("alignment", &Text::alignment, PZ_TEXT_ANCHOR_NAMES)
            .field("bold", &Text::bold)
            .field("wrap", &Text::wrap)
            .field("outlineColor", &Text::outlineColor);
    }

  private:
    // The last fitted size and what it was measured for.
    struct Fit {
        std::string text;
        float w = -1, h = -1, size = 0;
        bool bold = false, wrap = false;
        bool operator==(const Fit&) const = default;
    };
    mutable Fit fit_;
    mutable float fitSize_ = 0;
};

namespace ui {
/// Every loaded UI text, on active and inactive entities alike (language switching).
std::vector<Text*> allTexts();
}  // namespace ui

}  // namespace pz
