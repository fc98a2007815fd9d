#pragma once
// Internal to platform/render: the renderer's state, shared by renderer.cpp (window, frames,
// pacing) and renderer_draw.cpp (the drawing calls).
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <utility>
#include <vector>

#include "platform/render/camera.h"
#include "platform/render/frame_pacer.h"
#include "platform/render/frame_stats.h"
#include "platform/render/internal/sprite_cache.h"
#include "platform/render/internal/text_cache.h"
#include "platform/render/renderer.h"

namespace pz {

inline double nowSeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

inline Uint8 to8(float v) { return Uint8(clampf(v, 0, 1) * 255.f + 0.5f); }

struct Renderer::Impl {
    RendererOptions opt;
    SDL_Window* window = nullptr;
    SDL_Renderer* ren = nullptr;
    SDL_Surface* target = nullptr;  // headless
    bool vsync = false;
    bool videoInit = false;
    bool drawEveryFrame = false;
    bool redraw = true;
    bool presentedThisFrame = false;
    bool presentedOnce = false;
    int w = 0, h = 0;
    long drawn = 0;
    uint64_t lastHash = 0;
    double lastDraw = -1e9, frameStart = 0;
    FramePacer pacer;
    FrameStats stats;
    CameraView view;
    std::vector<DrawLayer*> layers;
    std::unique_ptr<TextCache> text;

    std::unique_ptr<SpriteCache> sprites;
    // The software renderer (headless, or a window without a GPU) draws only whole-pixel,
    // unscaled copies, which its plain blitter fills fast; a GPU scales and turns for free.
    bool software = false;
    // Pixels written in the frame being drawn, of them those through a tinted (colour- or
    // alpha-modulated) copy, and the clip they are cut to (empty: the window).
    double pixels = 0, modulated = 0;
    SDL_Rect clip{0, 0, 0, 0};
    void wrote(float x, float y, float ww, float hh, bool tinted = false) {
        float x0 = std::max(x, 0.f), y0 = std::max(y, 0.f), x1 = std::min(x + ww, float(w)),
              y1 = std::min(y + hh, float(h));
        if (clip.w > 0 && clip.h > 0) {
            x0 = std::max(x0, float(clip.x));
            y0 = std::max(y0, float(clip.y));
            x1 = std::min(x1, float(clip.x + clip.w));
            y1 = std::min(y1, float(clip.y + clip.h));
        }
        if (x1 > x0 && y1 > y0) {
            double area = double(x1 - x0) * double(y1 - y0);
            pixels += area;
            if (tinted) modulated += area;
        }
    }
    void wrote(const SDL_Rect& r, bool tinted = false) {
        wrote(float(r.x), float(r.y), float(r.w), float(r.h), tinted);
    }
    void wrote(const SDL_FRect& r, bool tinted = false) { wrote(r.x, r.y, r.w, r.h, tinted); }
    static bool tinted(Color c) { return to8(c.r) < 255 || to8(c.g) < 255 || to8(c.b) < 255 || to8(c.a) < 255; }
    void setClip(const SDL_Rect* r) {
        clip = r ? *r : SDL_Rect{0, 0, 0, 0};
        SDL_RenderSetClipRect(ren, r);
    }

    // Every drawable in draw order, with its place in Drawable::all(): kept between frames and
    // sorted again only when drawables came or went (orderGeneration) or their orders changed.
    std::vector<std::pair<Drawable*, size_t>> order;
    uint64_t orderGeneration = ~uint64_t(0);
    static bool drawnBefore(const std::pair<Drawable*, size_t>& a, const std::pair<Drawable*, size_t>& b) {
        return a.first->sortingOrder != b.first->sortingOrder ? a.first->sortingOrder < b.first->sortingOrder
                                                              : a.second < b.second;
    }
    static bool shown(const Drawable* d) { return d->visible() && !d->entity().destroyed(); }
    /// The draw order, sorted again only when it went stale.
    void sortDrawables() {
        bool fresh = orderGeneration == Drawable::generation();
        for (size_t i = 1; fresh && i < order.size(); ++i) fresh = drawnBefore(order[i - 1], order[i]);
        if (fresh) return;
        const auto& all = Drawable::all();
        order.clear();
        for (size_t i = 0; i < all.size(); ++i) order.emplace_back(all[i], i);
        std::sort(order.begin(), order.end(), drawnBefore);
        orderGeneration = Drawable::generation();
    }

    // Tint, and blending only where some pixel is see-through: an opaque copy is a plain copy.
    void prepare(const SpriteCache::Tex& t, Color tint) {
        Uint8 a = to8(tint.a);
        SDL_SetTextureColorMod(t.texture, to8(tint.r), to8(tint.g), to8(tint.b));
        SDL_SetTextureAlphaMod(t.texture, a);
        SDL_SetTextureBlendMode(t.texture, t.alpha || a < 255 ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    }
    void copy(const SpriteCache::Tex& t, const SDL_Rect& at, Color tint) {
        wrote(at, tinted(tint));
        if (t.surface && target && t.w == at.w && t.h == at.h && tint.r >= 1 && tint.g >= 1 && tint.b >= 1 &&
            tint.a >= 1) {
            // Straight onto our offscreen image, run-length encoded (a tint would undo the
            // encoding, so tinted copies take the texture). Flushed first to keep the order.
            SDL_RenderFlush(ren);
            SDL_Rect clip, to = at;
            SDL_RenderGetClipRect(ren, &clip);
            SDL_SetClipRect(target, SDL_RectEmpty(&clip) ? nullptr : &clip);
            SDL_BlitSurface(t.surface, nullptr, target, &to);
            return;
        }
        prepare(t, tint);
        SDL_RenderCopy(ren, t.texture, nullptr, &at);
    }

    /// A sprite (mirrored by flip) stretched to `at` on the software renderer: a copy of that
    /// size, or for a big one its tiles in view; a first sighting of a small one lets SDL scale.
    void copyScaled(const Sprite& s, int flip, const SDL_Rect& at, Color tint) {
        if (!SpriteCache::tiled(at.w, at.h)) {
            if (auto* t = sprites->scaled(s, flip, at.w, at.h)) return copy(*t, at, tint);
            if (auto* t = sprites->base(s, flip)) copy(*t, at, tint);
            return;
        }
        SDL_Rect seen{0, 0, w, h}, part;
        if (clip.w > 0 && clip.h > 0) SDL_IntersectRect(&seen, &clip, &seen);
        if (!SDL_IntersectRect(&seen, &at, &part)) return;
        const int T = SpriteCache::kTile;
        const int tx0 = (part.x - at.x) / T, tx1 = (part.x + part.w - 1 - at.x) / T;
        const int ty0 = (part.y - at.y) / T, ty1 = (part.y + part.h - 1 - at.y) / T;
        sprites->makeTiles(s, flip, at.w, at.h, tx0, ty0, tx1, ty1);
        for (int ty = ty0; ty <= ty1; ++ty)
            for (int tx = tx0; tx <= tx1; ++tx)
                if (auto* t = sprites->tile(s, flip, at.w, at.h, tx, ty))
                    copy(*t, {at.x + tx * T, at.y + ty * T, t->w, t->h}, tint);
    }

    /// Shows the drawn frame (windowed), timing the present for the pacer and the statistics.
    void present();
    /// The window and its renderer, chosen by the options (renderer_window.cpp); throws.
    void openWindow();
    /// An offscreen image of width×height and its software renderer; throws, holding nothing.
    void openOffscreen(int width, int height);
    /// The text and sprite caches of the renderer made last.
    void makeCaches();
    /// Frees the caches, the renderer, the image or window and the video system, whatever is held.
    void close();

    void updateSize() {
        if (window) {
            int nw = 0, nh = 0;
            SDL_GetRendererOutputSize(ren, &nw, &nh);
            if (nw != w || nh != h) {
                w = nw;
                h = nh;
                redraw = true;
                if (sprites) sprites->setTargetSize(w, h);
                // Back from full screen some drivers keep the old size's viewport: the new
                // size is drawn whole, never the old layout cut off.
                SDL_RenderSetViewport(ren, nullptr);
            }
        }
    }

    uint64_t stateHash(const CameraView& v, const Camera* cam, bool& animating) {
        StateHash sh;
        sh.add(v.center());
        sh.add(v.viewport());
        sh.add(v.viewHeight());
        if (cam) sh.add(cam->backgroundColor);
        for (Drawable* d : Drawable::all()) {
            if (!d->visible()) continue;
            sh.add(d);
            sh.add(d->sortingOrder);
            d->hashState(sh);
            animating = animating || d->animating();
        }
        for (DrawLayer* l : layers) l->hashLayer(sh);
        return sh.h;
    }
};

}  // namespace pz
