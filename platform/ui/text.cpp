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
