// The drawing calls of the renderer (sprites, rectangles, images, text).
#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/render/internal/renderer_impl.h"
#include "platform/render/renderer.h"
#include "platform/render/sprite.h"

namespace pz {

void Renderer::drawSprite(const Sprite& s, Vec2 worldPos, float rotationDeg, Vec2 scale, Color tint, bool flipX,
                          bool flipY) {
    const CameraView& v = d_->view;
    float ppu = v.pixelsPerUnit();
    Vec2 ws = s.worldSize();
    float w = ws.x * std::fabs(scale.x) * ppu, h = ws.y * std::fabs(scale.y) * ppu;
    if (w < 0.01f || h < 0.01f) return;
    bool fx = flipX != (scale.x < 0), fy = flipY != (scale.y < 0);
    // Mirroring turns the sprite about its pivot.
    float px = (fx ? 1 - s.pivot.x : s.pivot.x) * w;
    float py = (fy ? s.pivot.y : 1 - s.pivot.y) * h;
    Vec2 p = v.worldToScreen(worldPos);
    SDL_FRect dst{p.x - px, p.y - py, w, h};
    const Rect& vp = v.viewport();
    float reach = w + h;  // covers any rotation
    if (p.x + reach < vp.x || p.x - reach > vp.x + vp.w || p.y + reach < vp.y || p.y - reach > vp.y + vp.h) return;
    int flip = (fx ? 1 : 0) | (fy ? 2 : 0);
    if (d_->software) {
        // Whole pixels cut the way SDL's software copy cuts them, so the picture stays the same.
        int iw = std::max(int(w), 1), ih = std::max(int(h), 1);
        if (rotationDeg == 0) return d_->copyScaled(s, flip, {int(dst.x), int(dst.y), iw, ih}, tint);
        float a = std::fmod(rotationDeg, 360.f);
        int tenths = int(std::lround((a < 0 ? a + 360 : a) * 10)) % 3600;
        if (auto* t = d_->sprites->turned(s, flip, iw, ih, tenths)) {
            SDL_Rect at{int(std::lround(p.x)) + t->ox, int(std::lround(p.y)) + t->oy, t->w, t->h};
            return d_->copy(*t, at, tint);
        }
    }
    const SpriteCache::Tex* base = d_->sprites->base(s, flip);
    if (!base) return;
    SDL_Texture* t = base->texture;
    if (rotationDeg == 0) {
        d_->prepare(*base, tint);
        d_->wrote(dst, Impl::tinted(tint));
        SDL_RenderCopyF(d_->ren, t, nullptr, &dst);
        return;
    }
    // Turned: two textured triangles (the software renderer's rotating copy makes a new surface
    // every call, which costs more).
    float c = std::cos(rotationDeg * kDegToRad), sn = std::sin(rotationDeg * kDegToRad);
    const float u0 = 0, u1 = 1, v0 = 0, v1 = 1;  // the texture is already mirrored
    SDL_Color col{to8(tint.r), to8(tint.g), to8(tint.b), to8(tint.a)};
    auto corner = [&](float ox, float oy, float u, float vv) {
        // Offsets from the pivot in window pixels (y down); the turn is counter-clockwise on screen.
        float rx = ox * c + oy * sn, ry = -ox * sn + oy * c;
        return SDL_Vertex{{p.x + rx, p.y + ry}, col, {u, vv}};
    };
    SDL_Vertex quad[4] = {corner(-px, -py, u0, v0), corner(w - px, -py, u1, v0), corner(w - px, h - py, u1, v1),
                          corner(-px, h - py, u0, v1)};
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    d_->prepare(*base, {1, 1, 1, 1});  // the tint is in the vertices
    if (col.a < 255) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    d_->wrote(p.x - px, p.y - py, w, h, Impl::tinted(tint));  // about the turned quad's area
    SDL_RenderGeometry(d_->ren, t, quad, 4, idx, 6);
}

bool Renderer::spriteCoversView(const Sprite& s, Vec2 worldPos, Vec2 scale, bool flipX, bool flipY) const {
    const CameraView& v = d_->view;
    float ppu = v.pixelsPerUnit();
    Vec2 ws = s.worldSize();
    float w = ws.x * std::fabs(scale.x) * ppu, h = ws.y * std::fabs(scale.y) * ppu;
    bool fx = flipX != (scale.x < 0), fy = flipY != (scale.y < 0);
    Vec2 p = v.worldToScreen(worldPos);
    float x = p.x - (fx ? 1 - s.pivot.x : s.pivot.x) * w, y = p.y - (fy ? s.pivot.y : 1 - s.pivot.y) * h;
    if (d_->software) {  // the whole pixels drawSprite cuts
        x = float(int(x));
        y = float(int(y));
        w = float(std::max(int(w), 1));
        h = float(std::max(int(h), 1));
    }
    const Rect& vp = v.viewport();
    return x <= std::floor(vp.x) && y <= std::floor(vp.y) && x + w >= std::ceil(vp.x + vp.w) &&
           y + h >= std::ceil(vp.y + vp.h);
}

void Renderer::fillWorldRect(Vec2 center, Vec2 size, Color c) {
    float ppu = d_->view.pixelsPerUnit();
    Vec2 p = d_->view.worldToScreen(center);
    float w = size.x * ppu, h = size.y * ppu;
    fillRect({p.x - w / 2, p.y - h / 2, w, h}, c);
}

void Renderer::fillRect(const Rect& r, Color c) {
    Uint8 a = to8(c.a);
    SDL_SetRenderDrawColor(d_->ren, to8(c.r), to8(c.g), to8(c.b), a);
    SDL_SetRenderDrawBlendMode(d_->ren, a < 255 ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    SDL_FRect f{r.x, r.y, r.w, r.h};
    d_->wrote(f);
    SDL_RenderFillRectF(d_->ren, &f);
}

void Renderer::drawImage(const Sprite& s, const Rect& r, Color tint, bool sliced, float borderScale) {
    if (r.w <= 0 || r.h <= 0) return;
    bool plain = !sliced || !s.sliced();
    if (plain && d_->software)
        return d_->copyScaled(s, 0, {int(r.x), int(r.y), std::max(int(r.w), 1), std::max(int(r.h), 1)}, tint);
    const SpriteCache::Tex* base = d_->sprites->base(s, 0);
    if (!base) return;
    SDL_Texture* t = base->texture;
    d_->prepare(*base, tint);
    if (plain) {
        SDL_FRect dst{r.x, r.y, r.w, r.h};
        d_->wrote(dst, Impl::tinted(tint));
        SDL_RenderCopyF(d_->ren, t, nullptr, &dst);
        return;
    }
    // Nine pieces: corners keep their size, edges stretch one way, the middle both.
    int L = s.border[0], B = s.border[1], R = s.border[2], T = s.border[3];
    float dl = L * borderScale, db = B * borderScale, dr = R * borderScale, dt = T * borderScale;
    float kx = (dl + dr) > r.w ? r.w / (dl + dr) : 1, ky = (dt + db) > r.h ? r.h / (dt + db) : 1;
    dl *= kx;
    dr *= kx;
    dt *= ky;
    db *= ky;
    int sx[4] = {0, L, s.width - R, s.width};
    int sy[4] = {0, T, s.height - B, s.height};
    // Whole-pixel edges, shared by neighbouring pieces: fractional ones leave seams where the
    // renderer rounds two neighbours apart.
    auto px = [](float v) { return std::round(v); };
    float dx[4] = {px(r.x), px(r.x + dl), px(r.x + r.w - dr), px(r.x + r.w)};
    float dy[4] = {px(r.y), px(r.y + dt), px(r.y + r.h - db), px(r.y + r.h)};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            SDL_Rect src{sx[i], sy[j], sx[i + 1] - sx[i], sy[j + 1] - sy[j]};
            SDL_FRect dst{dx[i], dy[j], dx[i + 1] - dx[i], dy[j + 1] - dy[j]};
            if (src.w <= 0 || src.h <= 0 || dst.w <= 0 || dst.h <= 0) continue;
            d_->wrote(dst, Impl::tinted(tint));
            SDL_RenderCopyF(d_->ren, t, &src, &dst);
        }
}

void Renderer::drawText(std::string_view text, const Rect& r, const TextStyle& st) {
    if (text.empty() || (st.color.a <= 0 && (st.outline.a <= 0 || st.outlineWidth <= 0))) return;
    int px = int(std::lround(st.size));
    if (px < 1) return;
    int col = int(st.align) % 3, row = int(st.align) / 3;
    auto argb = [](Color c) {
        return uint32_t(to8(c.a)) << 24 | uint32_t(to8(c.r)) << 16 | uint32_t(to8(c.g)) << 8 | uint32_t(to8(c.b));
    };
    TextCache::Look look{argb(st.color), argb(st.outline), st.outlineWidth};
    const TextCache::Entry& e =
        d_->text->get(text, px, st.bold, st.wrap ? std::max(int(r.w), 1) : 0, col, st.rtl, look);
    if (!e.texture) return;
    float x = col == 0 ? r.x : col == 1 ? r.x + (r.w - e.w) / 2 : r.x + r.w - e.w;
    float y = row == 0 ? r.y : row == 1 ? r.y + (r.h - e.h) / 2 : r.y + r.h - e.h;
    // Colour and outline are in the texture: a plain blend, never a modulated one.
    SDL_FRect dst{std::round(x) - float(e.pad), std::round(y) - float(e.pad), float(e.w + 2 * e.pad),
                  float(e.h + 2 * e.pad)};
    d_->wrote(dst);
    SDL_RenderCopyF(d_->ren, e.texture, nullptr, &dst);
}

Vec2 Renderer::measureText(std::string_view text, float px, bool bold, bool rtl) {
    return d_->text->measure(text, std::max(int(std::lround(px)), 1), bold, rtl);
}

float Renderer::lineHeight(float px, bool bold, bool rtl) {
    return float(d_->text->lineHeight(std::max(int(std::lround(px)), 1), bold, rtl));
}

void Renderer::setClip(const Rect* r) {
    if (!r) {
        d_->setClip(nullptr);
        return;
    }
    SDL_Rect c{int(std::floor(r->x)), int(std::floor(r->y)), int(std::ceil(r->w)), int(std::ceil(r->h))};
    d_->setClip(&c);
}

}  // namespace pz
