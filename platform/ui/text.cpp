#include "platform/ui/text.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"
#include "platform/render/renderer.h"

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

void Text::draw(Renderer& r, const Rect& rect, float scale) const {
    if (text.empty()) return;
    TextStyle st = style(scale);
    if (outlineColor.a > 0) {
        // Eight offset copies under the letters: about two reference pixels all round.
        TextStyle under = st;
        under.color = outlineColor;
        float w = std::max(1.f, std::round(2 * scale));
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                if (dx || dy) r.drawText(text, Rect{rect.x + dx * w, rect.y + dy * w, rect.w, rect.h}, under);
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
