// The sprite cache's tiles: a big sprite's screen-scale copy cut into squares, made only
// where they are seen, several at once on a few threads.
#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>
#include <thread>
#include <vector>

#include "platform/engine/math.h"
#include "platform/render/internal/sprite_cache.h"
#include "platform/render/internal/surface_rows.h"
#include "platform/render/sprite.h"

namespace pz {
// Tile (tx, ty) of src linearly stretched to w×h (mirrored by flip): its pixels, whether any is
// see-through or all are, and their hash. Reads src only, so tiles are made on several threads.
struct TileJob {
    int tx = 0, ty = 0;
    SDL_Surface* out = nullptr;
    uint32_t alphaAnd = 0xFF, alphaOr = 0;
    uint64_t content = 0;
};

namespace {

struct Tap {
    int a, b, f;  // the two source texels and the weight of the second, in 1/256
};

// A tile maker's working memory, made on the main thread: workers allocate nothing, so no
// allocator arena is made for them (each would keep freed tiles' memory of its own).
struct Scratch {
    std::vector<Tap> cols, rows;
    std::vector<uint64_t> across;
    std::vector<char> done;
    Scratch(SDL_Surface* src, int h) {
        const int T = SpriteCache::kTile;
        const int rowsMax = std::min(src->h, int(std::ceil(double(T) * src->h / std::max(h, 1))) + 3);
        cols.reserve(size_t(T));
        rows.reserve(size_t(T));
        across.reserve(size_t(rowsMax) * size_t(T) * 2);
        done.reserve(size_t(rowsMax));
    }
};

// The pixels surface of tile j (null past the sprite's edge), on the main thread.
void newTile(int w, int h, TileJob& j) {
    const int T = SpriteCache::kTile;
    int tw = std::min(T, w - j.tx * T), th = std::min(T, h - j.ty * T);
    if (tw > 0 && th > 0) j.out = newSurface(tw, th);
}

void makeTile(SDL_Surface* src, int flip, int w, int h, TileJob& j, Scratch& sc) {
    if (!j.out) return;
    const int T = SpriteCache::kTile;
    const int x0 = j.tx * T, y0 = j.ty * T, tw = j.out->w, th = j.out->h;
    // A linear stretch of the whole sprite, evaluated for this tile's pixels only, so tiles meet
    // without seams. Each screen pixel samples about its centre (as SDL's linear stretch does).
    auto taps = [](std::vector<Tap>& t, int dst0, int n, int dstSize, int srcSize, bool mirror) {
        t.resize(size_t(n));
        for (int i = 0; i < n; ++i) {
            int d = dst0 + i;
            if (mirror) d = dstSize - 1 - d;
            float u = (float(d) + 0.5f) * float(srcSize) / float(dstSize) - 0.5f;
            u = clampf(u, 0, float(srcSize - 1));
            int a = int(u);
            t[size_t(i)] = {a, std::min(a + 1, srcSize - 1), int((u - float(a)) * 256 + 0.5f)};
        }
    };
    taps(sc.cols, x0, tw, w, src->w, flip & 1);
    taps(sc.rows, y0, th, h, src->h, flip & 2);
    const std::vector<Tap>&cols = sc.cols, &rows = sc.rows;
    // Separable: each source row the tile reads is blended across once, its channels spread
    // over 32-bit lanes (blue and red in one word, green and alpha in the other), and output rows
    // blend two of those. The same sums as a per-channel bilinear, so the same pixels.
    constexpr uint64_t kLow = 0x000000FF000000FFull, kHalf = 0x0000800000008000ull;
    auto lo = [](uint32_t p) { return uint64_t(p & 0xFF) | uint64_t(p & 0xFF0000) << 16; };
    auto hi = [](uint32_t p) { return uint64_t((p >> 8) & 0xFF) | uint64_t(p >> 24) << 32; };
    int r0 = src->h, r1 = -1;
    for (const Tap& r : rows) r0 = std::min({r0, r.a, r.b}), r1 = std::max({r1, r.a, r.b});
    const size_t span = size_t(tw) * 2;
    std::vector<uint64_t>& across = sc.across;
    std::vector<char>& done = sc.done;
    across.resize(size_t(r1 - r0 + 1) * span);
    done.assign(size_t(r1 - r0 + 1), 0);
    auto blended = [&](int sy) {
        uint64_t* out = across.data() + size_t(sy - r0) * span;
        if (done[size_t(sy - r0)]) return out;
        done[size_t(sy - r0)] = 1;
        const uint32_t* in = row(src, sy);
        for (int x = 0; x < tw; ++x) {
            const Tap& c = cols[size_t(x)];
            uint32_t a = in[c.a], b = in[c.b];
            uint64_t wa = uint64_t(256 - c.f), wb = uint64_t(c.f);
            out[2 * x] = lo(a) * wa + lo(b) * wb;
            out[2 * x + 1] = hi(a) * wa + hi(b) * wb;
        }
        return out;
    };
    uint64_t content = 1469598103934665603ull;  // FNV-1a over the pixels
    for (int y = 0; y < th; ++y) {
        const Tap& r = rows[size_t(y)];
        const uint64_t *ta = blended(r.a), *tb = blended(r.b);
        const uint64_t wa = uint64_t(256 - r.f), wb = uint64_t(r.f);
        uint32_t* o = row(j.out, y);
        for (int x = 0; x < tw; ++x) {
            uint64_t l = ((ta[2 * x] * wa + tb[2 * x] * wb + kHalf) >> 16) & kLow;
            uint64_t h2 = ((ta[2 * x + 1] * wa + tb[2 * x + 1] * wb + kHalf) >> 16) & kLow;
            uint32_t px = uint32_t(l) | uint32_t(l >> 32) << 16 | uint32_t(h2) << 8 | uint32_t(h2 >> 32) << 24;
            o[x] = px;
            j.alphaAnd &= px >> 24;
            j.alphaOr |= px >> 24;
            content = (content ^ px) * 1099511628211ull;
        }
    }
    j.content = content | 1;  // never 0
}

// Below this many tiles a batch is made on this thread: starting threads would cost more.
constexpr size_t kThreadedFrom = 4;
constexpr unsigned kMaxThreads = 4;

}  // namespace

const SpriteCache::Tex* SpriteCache::install(Tex& e, TileJob& j, const Sprite& s) {
    if (!j.out) return finish(e, nullptr, s);
    if (j.alphaOr == 0) {  // nothing to draw here: no texture at all
        SDL_FreeSurface(j.out);
        return finish(e, nullptr, s);
    }
    const int tw = j.out->w, th = j.out->h;
    e.alpha = j.alphaAnd != 0xFF;
    auto found = shared_.find({j.content, tw, th});
    if (found != shared_.end()) {
        SDL_FreeSurface(j.out);
        ++found->second.users;
        e.made = true;
        e.texture = found->second.texture;
        e.surface = found->second.surface;
        e.w = tw;
        e.h = th;
        e.content = j.content;
        return &e;
    }
    Tex* t = finish(e, j.out, s);
    SDL_FreeSurface(j.out);
    if (!t) return nullptr;
    derivedPixels_ += size_t(tw) * size_t(th);
    shared_[{j.content, tw, th}] = {e.texture, e.surface, 1};
    e.content = j.content;
    return t;
}

SpriteCache::Key SpriteCache::tileKey(const Sprite& s, int flip, int w, int h, int tx, int ty) {
    int across = (w + kTile - 1) / kTile;
    return Key{s.id(), flip, w, h, kFirstTile - (ty * across + tx)};
}

const SpriteCache::Tex* SpriteCache::tile(const Sprite& s, int flip, int w, int h, int tx, int ty) {
    Tex& e = entries_[tileKey(s, flip, w, h, tx, ty)];
    e.lastUsed = frame_;
    if (e.made) return e.texture ? &e : nullptr;
    auto* src = source(s);
    if (!src) return finish(e, nullptr, s);
    TileJob j{tx, ty};
    newTile(w, h, j);
    Scratch sc(src, h);
    SDL_LockSurface(src);
    makeTile(src, flip, w, h, j, sc);
    SDL_UnlockSurface(src);
    return install(e, j, s);
}

void SpriteCache::makeTiles(const Sprite& s, int flip, int w, int h, int tx0, int ty0, int tx1, int ty1) {
    std::vector<TileJob> jobs;
    for (int ty = ty0; ty <= ty1; ++ty)
        for (int tx = tx0; tx <= tx1; ++tx) {
            auto it = entries_.find(tileKey(s, flip, w, h, tx, ty));
            if (it == entries_.end() || !it->second.made) jobs.push_back({tx, ty});
        }
    if (jobs.size() < kThreadedFrom) return;  // tile() makes them one by one
    auto* src = source(s);
    if (!src) return;
    for (TileJob& j : jobs) newTile(w, h, j);
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    const unsigned n = 1;  // the browser build has no threads: all on the page's own
#else
    const unsigned n = std::clamp(std::thread::hardware_concurrency(), 1u, kMaxThreads);
#endif
    std::vector<Scratch> scratch;
    for (unsigned i = 0; i < n; ++i) scratch.emplace_back(src, h);
    SDL_LockSurface(src);
    std::atomic<size_t> next{0};
    auto work = [&](Scratch& sc) {
        for (size_t i; (i = next.fetch_add(1)) < jobs.size();) makeTile(src, flip, w, h, jobs[i], sc);
    };
    std::vector<std::thread> helpers;
    helpers.reserve(n);
    for (unsigned i = 1; i < n; ++i) helpers.emplace_back(work, std::ref(scratch[i]));
    work(scratch[0]);
    for (auto& t : helpers) t.join();
    SDL_UnlockSurface(src);
    for (TileJob& j : jobs) {
        Tex& e = entries_[tileKey(s, flip, w, h, j.tx, j.ty)];
        e.lastUsed = frame_;
        install(e, j, s);
    }
}

}  // namespace pz
