#pragma once
// Internal to platform/render: the textures of sprites. Every sprite has one texture per
// mirroring. On the software renderer (headless, or a window without a GPU) it also keeps
// copies already scaled, and turned, to the size a sprite has on screen: SDL's software
// scaling and textured triangles fill every pixel through slow generic paths each frame,
// while a copy of the right size takes the plain blitter. Opaque sprites are copied without
// blending, which is faster still. Headless, the copies are also kept as run-length encoded
// surfaces, blitted straight onto the offscreen image: see-through runs are skipped and opaque
// runs copied whole, instead of blending every pixel. Sprites that are big on screen (the
// parallax sheets, a room's backdrop) are scaled in tiles of the screen's pixels, and only the
// tiles in view are made, so memory follows the window, not the art. Scaled copies are bounded
// in bytes by window areas (kWindowsOfCopies of the target's size). A sprite's decoded pixels
// are needed only to make copies: those the cache decoded and has not read for kSourceFrames
// frames are dropped (a later copy decodes the file's bytes again).
#include <cstddef>
#include <cstdint>
#include <map>
#include <tuple>

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

namespace pz {

class Sprite;
struct TileJob;

class SpriteCache {
  public:
    struct Tex {
        SDL_Texture* texture = nullptr;
        /// RLE copy for untinted blits onto a surface (headless only).
        SDL_Surface* surface = nullptr;
        int w = 0, h = 0;
        /// The top-left corner of a turned copy relative to the pivot, in pixels.
        int ox = 0, oy = 0;
        /// Some pixel is not fully opaque (the copy needs blending).
        bool alpha = false;
        long lastUsed = 0;
        bool made = false;
        /// Tiles with the same pixels share one texture (a sky's gradient repeats across the
        /// screen): the hash of those pixels, 0 for a texture of its own.
        uint64_t content = 0;
    };

    /// surfaces: also keep the RLE surfaces (the target is a surface of ours). The bound on
    /// copies follows the target's size (set again by setTargetSize).
    SpriteCache(SDL_Renderer* r, bool surfaces, int targetW, int targetH);
    void setTargetSize(int w, int h);
    ~SpriteCache();
    SpriteCache(const SpriteCache&) = delete;
    SpriteCache& operator=(const SpriteCache&) = delete;

    /// The sprite as it is, mirrored by flip (bit 0: x, bit 1: y). Null when it cannot be made.
    const Tex* base(const Sprite& s, int flip);
    /// The sprite scaled to w×h pixels. Derived copies are made on the second request for the
    /// same size and turn: one seen once (a shrinking particle, a spinning coin) would cost
    /// more to make than to draw. Until then null, and the caller lets SDL scale (the same
    /// pixels) or turn (sampled without smoothing). Big scaled copies are made at once.
    const Tex* scaled(const Sprite& s, int flip, int w, int h);
    /// The sprite at w×h pixels turned counter-clockwise on screen about its pivot by
    /// tenths/10 degrees (0–3599).
    const Tex* turned(const Sprite& s, int flip, int w, int h, int tenths);
    /// A sprite this big on screen (w×h pixels) is never copied whole at that size: it is cut
    /// into tiles of kTile×kTile screen pixels, made only where they are seen.
    static bool tiled(int w, int h) { return size_t(w) * size_t(h) >= kTiledFrom; }
    static constexpr int kTile = 128;
    /// Tile (tx, ty) of the sprite scaled to w×h (the last ones are cut to the size). Null where
    /// every pixel of the tile is see-through (nothing to draw) or it cannot be made.
    const Tex* tile(const Sprite& s, int flip, int w, int h, int tx, int ty);
    /// Makes the tiles tx0–tx1 × ty0–ty1 not made yet, on a few threads when there are several
    /// (a new backdrop at the first frame): the pixels as tile() makes them.
    void makeTiles(const Sprite& s, int flip, int w, int h, int tx0, int ty0, int tx1, int ty1);

    /// Frees every texture of a sprite that is gone.
    void forget(uint64_t spriteId);
    /// After each drawn frame: frees copies not used for a while.
    void endFrame();
    size_t size() const { return entries_.size(); }
    /// Bytes held by scaled and turned copies and tiles (bounded by maxBytes() at each frame end).
    size_t derivedBytes() const { return derivedPixels_ * 4; }
    /// The bound on those copies: beyond it, every copy the last frame did not draw goes.
    size_t maxBytes() const { return maxBytes_; }
    /// The bound in window areas of 4-byte pixels: a level draws up to about three layers of
    /// tiles over the whole window (sky, hills, clouds).
    static constexpr double kWindowsOfCopies = 3.5;
    /// An unread decoded source lives this many drawn frames (about two seconds): a layer that
    /// scrolls keeps its source while it needs new tiles.
    static constexpr long kSourceFrames = 120;
    /// Sprites whose decoded pixels the cache holds.
    size_t sourcesHeld() const { return sources_.size(); }

  private:
    static constexpr size_t kTiledFrom = 256 * 256;
    // (sprite id, flip, w, h, angle in tenths of a degree; -1: no turn, -2: the base texture,
    // -3 and below: tile number 0, 1, … in rows of tiles)
    using Key = std::tuple<uint64_t, int, int, int, int>;
    static constexpr int kBase = -2, kNoTurn = -1, kFirstTile = -3;
    Tex* derived(const Key& k, bool& build, bool atOnce);
    static Key tileKey(const Sprite& s, int flip, int w, int h, int tx, int ty);
    // A made tile's pixels into its entry (shared with an equal tile already held).
    const Tex* install(Tex& e, TileJob& j, const Sprite& s);
    // The sprite's pixels for making a copy, noted as read this frame.
    SDL_Surface* source(const Sprite& s);
    void dropSources(long unreadFor);
    Tex* finish(Tex& e, SDL_Surface* surf, const Sprite& s);
    Tex* stretchIntoTexture(Tex& e, SDL_Surface* from, int w, int h, const Sprite& s);
    void release(Tex& e);
    // The pixels a derived copy counts for (none when it could not be made; a shared tile's
    // count once, with the shared texture).
    static size_t held(const Tex& e) { return e.texture && !e.content ? size_t(e.w) * size_t(e.h) : 0; }
    struct Shared {
        SDL_Texture* texture = nullptr;
        SDL_Surface* surface = nullptr;
        int users = 0;
    };

    SDL_Renderer* ren_;
    bool surfaces_;
    std::map<Key, Tex> entries_;
    std::map<std::tuple<uint64_t, int, int>, Shared> shared_;  // by (content, w, h)
    // Sprites decoded for copies, by id: the sprite and the frame its pixels were last read.
    std::map<uint64_t, std::pair<const Sprite*, long>> sources_;
    long frame_ = 0;
    size_t derivedPixels_ = 0;
    size_t maxBytes_ = 0;
};

}  // namespace pz
