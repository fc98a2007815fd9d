#include "platform/render/internal/sprite_cache.h"

#include "platform/render/internal/surface_rows.h"

#include <SDL.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include "platform/engine/log.h"
#include "platform/engine/math.h"
#include "platform/render/sprite.h"

namespace pz {
namespace {

constexpr long kKeepFrames = 60;  // an unused copy lives this many drawn frames
constexpr long kSweepEvery = 30;  // frames between sweeps
// A copy this big is made at its first request: letting SDL scale it instead costs a whole
// temporary surface of that size (the sky: 7 MB) on top of the copy made a frame later.
constexpr size_t kAtOnce = 256 * 256;

// A mirrored copy (ARGB8888, as every sprite's pixels are).
SDL_Surface* mirrored(SDL_Surface* src, int flip) {
    SDL_Surface* out = newSurface(src->w, src->h);
    if (!out) return nullptr;
    SDL_LockSurface(src);
    for (int y = 0; y < src->h; ++y) {
        const uint32_t* in = row(src, (flip & 2) ? src->h - 1 - y : y);
        uint32_t* o = row(out, y);
        for (int x = 0; x < src->w; ++x) o[x] = in[(flip & 1) ? src->w - 1 - x : x];
    }
    SDL_UnlockSurface(src);
    return out;
}

bool anyAlpha(SDL_Surface* s) {
    SDL_LockSurface(s);
    bool a = false;
    for (int y = 0; y < s->h && !a; ++y) {
        const uint32_t* r = row(s, y);
        for (int x = 0; x < s->w; ++x)
            if ((r[x] >> 24) != 0xFF) {
                a = true;
                break;
            }
    }
    SDL_UnlockSurface(s);
    return a;
}

// Bilinear sample at (u, v) in texel units (texel centres at whole numbers), weighting colour by
// alpha so transparent texels do not darken the edges; outside the image is transparent.
uint32_t sample(SDL_Surface* s, float u, float v) {
    int x0 = int(std::floor(u)), y0 = int(std::floor(v));
    float fx = u - x0, fy = v - y0;
    float a = 0, r = 0, g = 0, b = 0;
    for (int j = 0; j < 2; ++j)
        for (int i = 0; i < 2; ++i) {
            int x = x0 + i, y = y0 + j;
            if (x < 0 || y < 0 || x >= s->w || y >= s->h) continue;
            float w = (i ? fx : 1 - fx) * (j ? fy : 1 - fy);
            uint32_t p = row(s, y)[x];
            float pa = float(p >> 24) * w;
            a += pa;
            r += float((p >> 16) & 0xFF) * pa;
            g += float((p >> 8) & 0xFF) * pa;
            b += float(p & 0xFF) * pa;
        }
    if (a < 0.5f) return 0;
    auto c8 = [](float v) { return uint32_t(clampf(v + 0.5f, 0, 255)); };
    return c8(a) << 24 | c8(r / a) << 16 | c8(g / a) << 8 | c8(b / a);
}

}  // namespace

SpriteCache::SpriteCache(SDL_Renderer* r, bool surfaces, int targetW, int targetH) : ren_(r), surfaces_(surfaces) {
    setTargetSize(targetW, targetH);
}

void SpriteCache::setTargetSize(int w, int h) {
    maxBytes_ = size_t(kWindowsOfCopies * 4.0 * double(std::max(w, 1)) * double(std::max(h, 1)));
}

SDL_Surface* SpriteCache::source(const Sprite& s) {
    auto* p = static_cast<SDL_Surface*>(s.pixels());
    if (p) sources_.insert_or_assign(s.id(), std::make_pair(&s, frame_));
    return p;
}

void SpriteCache::dropSources(long unreadFor) {
    for (auto it = sources_.begin(); it != sources_.end();) {
        if (frame_ - it->second.second < unreadFor) {
            ++it;
            continue;
        }
        it->second.first->dropPixels();
        it = sources_.erase(it);
    }
}

SpriteCache::~SpriteCache() {
    for (auto& [k, e] : entries_) release(e);
    for (auto& [k, sh] : shared_) {  // none are left unless a release was missed
        SDL_DestroyTexture(sh.texture);
        if (sh.surface) SDL_FreeSurface(sh.surface);
    }
}

void SpriteCache::release(Tex& e) {
    if (e.content) {
        auto it = shared_.find({e.content, e.w, e.h});
        if (it != shared_.end() && --it->second.users == 0) {
            SDL_DestroyTexture(it->second.texture);
            if (it->second.surface) SDL_FreeSurface(it->second.surface);
            derivedPixels_ -= size_t(e.w) * size_t(e.h);
            shared_.erase(it);
        }
    } else {
        if (e.texture) SDL_DestroyTexture(e.texture);
        if (e.surface) SDL_FreeSurface(e.surface);
    }
    e.texture = nullptr;
    e.surface = nullptr;
    e.content = 0;
}

SpriteCache::Tex* SpriteCache::finish(Tex& e, SDL_Surface* surf, const Sprite& s) {
    e.made = true;
    e.lastUsed = frame_;
    if (!surf) return nullptr;
    e.texture = SDL_CreateTextureFromSurface(ren_, surf);
    e.w = surf->w;
    e.h = surf->h;
    if (e.texture && surfaces_) {
        // An own copy: encoding drops the pixels, and the sprite's are read for other copies.
        e.surface = SDL_DuplicateSurface(surf);
        if (e.surface) {
            SDL_SetSurfaceBlendMode(e.surface, e.alpha ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
            if (e.alpha) SDL_SetSurfaceRLE(e.surface, 1);
        }
    }
    if (!e.texture)
        Log::write("render: cannot make a texture for " + (s.path.empty() ? std::string("a sprite") : s.path) + ": " +
                   SDL_GetError());
    return e.texture ? &e : nullptr;
}

const SpriteCache::Tex* SpriteCache::base(const Sprite& s, int flip) {
    Key k{s.id(), flip, 0, 0, kBase};
    auto it = entries_.find(k);
    if (it != entries_.end()) return it->second.texture ? &it->second : nullptr;
    Tex& e = entries_[k];
    auto* src = source(s);
    if (!src) return finish(e, nullptr, s);
    SDL_Surface* surf = flip ? mirrored(src, flip) : src;
    e.alpha = surf && anyAlpha(surf);
    Tex* t = finish(e, surf, s);
    if (surf && surf != src) SDL_FreeSurface(surf);
    return t;
}

SpriteCache::Tex* SpriteCache::derived(const Key& k, bool& build, bool atOnce) {
    auto [it, fresh] = entries_.try_emplace(k);
    Tex& e = it->second;
    e.lastUsed = frame_;
    build = (!fresh || atOnce) && !e.made;
    if (build) return &e;
    return e.texture ? &e : nullptr;  // a first request, or made
}

const SpriteCache::Tex* SpriteCache::scaled(const Sprite& s, int flip, int w, int h) {
    if (w == s.width && h == s.height) return base(s, flip);
    bool build = false;
    Tex* e = derived({s.id(), flip, w, h, kNoTurn}, build, size_t(w) * size_t(h) >= kAtOnce);
    if (!build) return e;
    auto* src = source(s);
    SDL_Surface* from = src && flip ? mirrored(src, flip) : src;
    e->alpha = src ? anyAlpha(src) : true;
    if (from && !surfaces_) {
        // Stretched straight into the texture's own pixels: a surface in between would cost a
        // second copy of the same size while both exist (the sky's: 7 MB at the peak).
        Tex* t = stretchIntoTexture(*e, from, w, h, s);
        if (from != src) SDL_FreeSurface(from);
        if (t) derivedPixels_ += size_t(w) * size_t(h);
        return t;
    }
    SDL_Surface* out = from ? newSurface(w, h) : nullptr;
    // The same linear stretch SDL does for a scaled copy, once instead of every frame.
    if (out && SDL_SoftStretchLinear(from, nullptr, out, nullptr) != 0) {
        SDL_FreeSurface(out);
        out = nullptr;
    }
    if (from && from != src) SDL_FreeSurface(from);
    Tex* t = finish(*e, out, s);
    if (t) derivedPixels_ += size_t(w) * size_t(h);
    if (out) SDL_FreeSurface(out);
    return t;
}

SpriteCache::Tex* SpriteCache::stretchIntoTexture(Tex& e, SDL_Surface* from, int w, int h, const Sprite& s) {
    e.made = true;
    e.lastUsed = frame_;
    e.texture = SDL_CreateTexture(ren_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
    void* pixels = nullptr;
    int pitch = 0;
    bool ok = e.texture && SDL_LockTexture(e.texture, nullptr, &pixels, &pitch) == 0;
    if (ok) {
        SDL_Surface* view = SDL_CreateRGBSurfaceWithFormatFrom(pixels, w, h, 32, pitch, SDL_PIXELFORMAT_ARGB8888);
        ok = view && SDL_SoftStretchLinear(from, nullptr, view, nullptr) == 0;
        if (view) SDL_FreeSurface(view);
        SDL_UnlockTexture(e.texture);
    }
    if (!ok) {
        Log::write("render: cannot make a scaled copy of " + (s.path.empty() ? std::string("a sprite") : s.path) +
                   ": " + SDL_GetError());
        release(e);
        return nullptr;
    }
    e.w = w;
    e.h = h;
    return &e;
}

const SpriteCache::Tex* SpriteCache::turned(const Sprite& s, int flip, int w, int h, int tenths) {
    bool build = false;
    Tex* e = derived({s.id(), flip, w, h, tenths}, build, false);
    if (!build) return e;
    auto* src = source(s);
    SDL_Surface* from = src && flip ? mirrored(src, flip) : src;
    if (!from) return finish(*e, nullptr, s);
    // Quarter turns exactly, so they stay sharp.
    float c = 0, sn = 0;
    if (tenths % 900 == 0) {
        static const float kc[4] = {1, 0, -1, 0}, ks[4] = {0, 1, 0, -1};
        c = kc[tenths / 900];
        sn = ks[tenths / 900];
    } else {
        c = std::cos(tenths * 0.1f * kDegToRad);
        sn = std::sin(tenths * 0.1f * kDegToRad);
    }
    // The pivot on whole pixels (half a pixel off at most), top-left origin, y down.
    bool fx = flip & 1, fy = flip & 2;
    float px = std::round((fx ? 1 - s.pivot.x : s.pivot.x) * w);
    float py = std::round((fy ? s.pivot.y : 1 - s.pivot.y) * h);
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    const float cx[4] = {-px, w - px, w - px, -px}, cy[4] = {-py, -py, h - py, h - py};
    for (int i = 0; i < 4; ++i) {
        float rx = cx[i] * c + cy[i] * sn, ry = -cx[i] * sn + cy[i] * c;
        minX = std::min(minX, rx), maxX = std::max(maxX, rx);
        minY = std::min(minY, ry), maxY = std::max(maxY, ry);
    }
    // Trim float noise before rounding outwards, so a quarter turn keeps its exact size.
    int x0 = int(std::floor(minX + 1e-3f)), x1 = int(std::ceil(maxX - 1e-3f));
    int y0 = int(std::floor(minY + 1e-3f)), y1 = int(std::ceil(maxY - 1e-3f));
    SDL_Surface* out = newSurface(std::max(x1 - x0, 1), std::max(y1 - y0, 1));
    if (out) {
        const float ku = float(from->w) / float(w), kv = float(from->h) / float(h);
        SDL_LockSurface(from);
        for (int j = 0; j < out->h; ++j) {
            uint32_t* o = row(out, j);
            for (int i = 0; i < out->w; ++i) {
                // Back from the screen offset to the sprite: the inverse turn.
                float rx = x0 + i + 0.5f, ry = y0 + j + 0.5f;
                float ox = c * rx - sn * ry, oy = sn * rx + c * ry;
                o[i] = sample(from, (ox + px) * ku - 0.5f, (oy + py) * kv - 0.5f);
            }
        }
        SDL_UnlockSurface(from);
    }
    if (from != src) SDL_FreeSurface(from);
    e->ox = x0;
    e->oy = y0;
    e->alpha = true;  // the corners are empty
    Tex* t = finish(*e, out, s);
    if (t) derivedPixels_ += size_t(out->w) * size_t(out->h);
    if (out) SDL_FreeSurface(out);
    return t;
}

void SpriteCache::forget(uint64_t id) {
    auto from = entries_.lower_bound({id, INT_MIN, INT_MIN, INT_MIN, INT_MIN});
    auto to = entries_.lower_bound({id + 1, INT_MIN, INT_MIN, INT_MIN, INT_MIN});
    for (auto it = from; it != to; ++it) {
        if (std::get<4>(it->first) != kBase) derivedPixels_ -= held(it->second);
        release(it->second);
    }
    entries_.erase(from, to);
    sources_.erase(id);
}

void SpriteCache::endFrame() {
    bool over = derivedPixels_ * 4 > maxBytes_;
    if (over || (frame_ + 1) % kSweepEvery == 0) {
        long keep = over ? 0 : kKeepFrames;
        for (auto it = entries_.begin(); it != entries_.end();) {
            Tex& e = it->second;
            // Over the bound, what this frame drew stays: dropping it would only remake it.
            if (std::get<4>(it->first) == kBase || frame_ - e.lastUsed <= keep || (over && e.lastUsed == frame_)) {
                ++it;
                continue;
            }
            derivedPixels_ -= held(e);
            release(e);
            it = entries_.erase(it);
        }
        dropSources(kSourceFrames);
    }
    ++frame_;
}

}  // namespace pz
