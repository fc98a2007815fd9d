#pragma once
// A long page in a panel: the blocks of one page of a TextPages file, word-wrapped to the
// element's rectangle in one language, styled by kind (headings, numbered steps, paragraphs,
// notes, Arabic lines shaped right to left, pictures), and scrolled by dragging, the wheel and
// the keys up, down, home and end (the keys move the top-most page on screen).
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/scene/registry.h"
#include "platform/ui/text_pages.h"

namespace pz {

class Renderer;
class Sprite;
struct Rect;

class TextPage : public Component {
  public:
    const TextPages* pages = nullptr;
    std::string page;
    std::string language = "tr";
    /// Reference pixels.
    int fontSize = 28;
    /// Reference pixels.
    int headingSize = 36;
    /// Reference pixels.
    int arabicSize = 40;
    /// Space inside the page's edges, reference pixels.
    float padding = 20;
    Color color{0.13f, 0.16f, 0.24f, 1};
    Color headingColor{0.11f, 0.21f, 0.34f, 1};
    Color accentColor{0.16f, 0.5f, 0.42f, 1};
    /// How far the page is scrolled, reference pixels from the top.
    float scroll = 0;

    /// One laid-out piece, in window pixels from the page's top-left corner before scrolling.
    struct Line {
        std::string text;
        float x = 0, y = 0, w = 0, h = 0;
        float px = 0;
        bool bold = false, rtl = false;
        Color color;
        const Sprite* sprite = nullptr;
    };
    struct Layout {
        std::vector<Line> lines;
        float contentHeight = 0;  // window pixels, padding included
    };

    /// The page's blocks with its slots filled (loaded on first use).
    const std::vector<PageBlock>& blocks();
    /// Fills every slot in one pass over the page: `content(name)` gives the blocks for
    /// {"kind": "slot", "slot": name}, or nothing to leave it. A page holds at most
    /// kMaxPageBlocks: slots that would take it past are left out, with a log line.
    void fillSlots(const std::function<std::optional<std::vector<PageBlock>>(const std::string& slot)>& content);
    /// Puts `content` where the page has {"kind": "slot", "slot": name}.
    void fillSlot(const std::string& name, std::vector<PageBlock> content);

    /// Lays the page out for a rectangle `width` window pixels wide at `scale` pixels per
    /// reference pixel. Cached until the width, scale, language or blocks change.
    const Layout& layout(Renderer& r, float width, float scale);
    /// The furthest scroll for a rectangle of `rect`'s size (reference pixels).
    float maxScroll(Renderer& r, const Rect& rect, float scale);
    /// Scrolls by `dy` reference pixels (positive: further down the page), kept in range.
    void scrollBy(float dy, Renderer& r, const Rect& rect, float scale);
    /// The lines drawn in `rect` at the current scroll. A line of text shows whole or not at
    /// all, so the page's edges never cut one in half; a picture is clipped at the edges.
    std::vector<const Line*> visibleLines(Renderer& r, const Rect& rect, float scale);
    void draw(Renderer& r, const Rect& rect, float scale);

    static void describe(Describe<TextPage>& d) {
        TextPages::registerLoader();
        d.field("pages", &TextPage::pages)
            .field("page", &TextPage::page)
            .field("language", &TextPage::language)
            .field("fontSize", &TextPage::fontSize)
            .field("headingSize", &TextPage::headingSize)
            .field("arabicSize", &TextPage::arabicSize)
            .field("padding", &TextPage::padding)
            .field("color", &TextPage::color)
            .field("headingColor", &TextPage::headingColor)
            .field("accentColor", &TextPage::accentColor)
            .field("scroll", &TextPage::scroll);
    }

  private:
    void load();
    bool loaded_ = false;
    std::vector<PageBlock> blocks_;
    Layout layout_;
    float layoutWidth_ = -1, layoutScale_ = -1;
    std::string layoutLanguage_;
    int layoutSizes_ = 0;
};

}  // namespace pz
