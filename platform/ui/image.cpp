#include "platform/ui/image.h"

#include <algorithm>

#include "platform/render/renderer.h"

namespace pz {

void Image::draw(Renderer& r, const Rect& rect, float scale) const {
    Color c{color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a};
    if (c.a <= 0) return;
    if (!sprite) {
        r.fillRect(rect, c);
        return;
    }
    Rect dst = rect;
    if (preserveAspect && sprite->width > 0 && sprite->height > 0) {
        float k = std::min(rect.w / sprite->width, rect.h / sprite->height);
        float w = sprite->width * k, h = sprite->height * k;
        dst = {rect.x + (rect.w - w) / 2, rect.y + (rect.h - h) / 2, w, h};
    }
    // Borders are authored for the 100-pixels-per-unit reference canvas.
    r.drawImage(*sprite, dst, c, sliced && sprite->sliced(), scale * 100.f / sprite->pixelsPerUnit);
}

void Image::hash(StateHash& h) const {
    h.add(sprite ? sprite->id() : 0);
    h.add(color);
    h.add(tint);
    h.add(preserveAspect);
}

}  // namespace pz
