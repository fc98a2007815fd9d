#include "platform/render/world_text.h"

#include <algorithm>
#include <cmath>

#include "platform/render/renderer.h"

namespace pz {

void WorldText::draw(Renderer& r) {
    if (text.empty() || color.a <= 0) return;
    CameraView v = r.view();
    float scale = std::fabs(transform().lossyScale().y);
    TextStyle st;
    st.size = fontSize * v.viewport().h / kReferenceHeight * scale;
    if (st.size < 1) return;
    st.color = color;
    st.align = alignment;
    st.bold = bold;
    st.wrap = width > 0;
    Vec2 p = v.worldToScreen(transform().position());
    float w = width > 0 ? width * v.pixelsPerUnit() * scale : 0;
    // A zero-height box at the anchor: the alignment places the text around the point.
    float x = p.x;
    int col = int(alignment) % 3;
    if (col == 1) x -= w / 2;
    if (col == 2) x -= w;
    // A wrapped block stays inside the view: a sign near the screen's edge is read whole.
    if (w > 0) {
        Rect vp = v.viewport();
        x = std::max(vp.x, std::min(x, vp.x + vp.w - w));
    }
    r.drawText(text, Rect{x, p.y, w, 0}, st);
}

void WorldText::hashState(StateHash& h) const {
    h.add(std::string_view(text));
    h.add(fontSize);
    h.add(color);
    h.add(alignment);
    h.add(bold);
    h.add(width);
    h.add(transform().position());
    h.add(transform().lossyScale());
}

}  // namespace pz
