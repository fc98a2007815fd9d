#include "platform/ui/text.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"
#include "platform/render/renderer.h"
#include "platform/ui/text_layout.h"

namespace pz {

TextStyle Text::style(float scale) const {
    TextStyle st;
    st.size = fontSize * scale;
    st.color = color;
    st.align = alignment;
    st.bold = bold;
    st.wrap = wrap;
    return st;
}

Vec2 Text::extent(Renderer& r, std::string_view s, const TextStyle& st, float width) {
    if (!st.wrap) return r.measureText(s, st.size, st.bold);
    float w = 0;
    std::vector<std::string> lines =
        ui::wrapLines(s, width, [&](std::string_view run) { return r.measureText(run, st.size, st.bold).x; });
    for (const std::string& l : lines) w = std::max(w, r.measureText(l, st.size, st.bold).x);
    // A word is never cut: one wider than the line counts at its own width.
    for (size_t at = 0; at < s.size();) {
        size_t end = s.find_first_of(" \n", at);
        if (end == std::string_view::npos) end = s.size();
        if (end > at) w = std::max(w, r.measureText(s.substr(at, end - at), st.size, st.bold).x);
        at = end + 1;
    }
    return {w, float(lines.size()) * r.lineHeight(st.size, st.bold)};
}

TextStyle Text::fittedStyle(Renderer& r, const Rect& rect, float scale) const {
    TextStyle st = style(scale);
    if (text.empty() || rect.w <= 0 || rect.h <= 0) return st;
    // A tenth smaller at a time, down to a third of the size (smaller reads as nothing).
    const float smallest = std::max(6.f, st.size / 3);
    // A caption that takes two lines but holds on one at a little less reads better so.
    if (st.wrap && text.find('\n') == std::string::npos) {
        TextStyle line = st;
        for (int i = 0; i < 4; ++i) {
            Vec2 e = r.measureText(text, line.size, line.bold);
            if (e.x <= rect.w + 0.5f) {
                if (i > 0 && e.y <= rect.h * 1.15f + 0.5f) return line;
                break;
            }
            line.size = std::round(line.size * 0.92f);
        }
    }
    for (int i = 0; i < 12; ++i) {
        Vec2 e = extent(r, text, st, rect.w);
        // A single line may reach a little into its rectangle's height: fonts leave room above.
        if (e.x <= rect.w + 0.5f && e.y <= rect.h * 1.15f + 0.5f) break;
        float next = std::round(st.size * 0.9f);
        if (next < smallest) break;
        st.size = next;
    }
    return st;
}

void Text::draw(Renderer& r, const Rect& rect, float scale) const {
    if (text.empty()) return;
    // The fitted size is measured again only when what it depends on changes (a HUD count, a
    // window size), not every frame the text is drawn.
    TextStyle st = style(scale);
    Fit key{text, rect.w, rect.h, st.size, bold, wrap};
    if (!(key == fit_)) {
        fit_ = key;
        fitSize_ = fittedStyle(r, rect, scale).size;
    }
    st.size = fitSize_;
    if (outlineColor.a > 0) {
        // About two reference pixels all round.
        st.outline = outlineColor;
        st.outlineWidth = std::max(1, int(std::lround(2 * scale)));
    }
    r.drawText(text, rect, st);
}

void Text::hash(StateHash& h) const {
    h.add(std::string_view(text));
    h.add(fontSize);
    h.add(color);
    h.add(alignment);
    h.add(bold);
}

namespace ui {
std::vector<Text*> allTexts() {
    Engine* e = Engine::current();
    return e ? e->findAll<Text>() : std::vector<Text*>{};
}
}  // namespace ui

}  // namespace pz
