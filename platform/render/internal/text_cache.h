#pragma once
// Internal to platform/render: rendered text textures, cached per (text, pixel size, bold,
// wrap width, colour, outline) so an unchanged label costs no glyph work per frame. The colour
// and the outline are baked into the texture, so a label is one plain blend: a texture tinted at
// draw time takes the software renderer's modulated blend, three times as slow, and an outline
// drawn as eight offset copies would take it nine times.
// Both caches are bounded: the textures by kMaxBytes (a text that grows each frame, like the
// large countdown digits, must not keep a texture per size), the open fonts (one per pixel
// size, each with its glyph cache) by kMaxFonts.
#include <compare>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <tuple>

#include "platform/engine/math.h"

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace pz {

/// A text's look: colour and outline as 8-bit ARGB, the outline's width in pixels.
struct TextLook {
    uint32_t color = 0xFFFFFFFF, outline = 0;
    int outlineWidth = 0;
    auto operator<=>(const TextLook&) const = default;
};

class TextCache {
  public:
    struct Entry {
        SDL_Texture* texture = nullptr;  // null for an empty text
        int w = 0, h = 0;                // the letters; the texture has `pad` pixels more on every side
        int pad = 0;
        long lastUsed = 0;
        size_t bytes() const { return size_t(w + 2 * pad) * size_t(h + 2 * pad) * 4; }
    };
    using Look = TextLook;

    /// Opens the fonts; throws std::runtime_error naming a font file that cannot be opened.
    explicit TextCache(SDL_Renderer* r);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    /// halign 0 left, 1 centre, 2 right (the lines of a wrapped text).
    /// rtl: Arabic, shaped right to left in the Arabic font.
    const Entry& get(std::string_view text, int px, bool bold, int wrapWidth, int halign = 0, bool rtl = false,
                     Look look = {});
    /// Size of the text on one line, in pixels.
    Vec2 measure(std::string_view text, int px, bool bold, bool rtl = false);
    int lineHeight(int px, bool bold, bool rtl = false);
    /// Frees textures not used for a while.
    void endFrame(long frame);

    size_t renders() const { return renders_; }
    size_t size() const { return entries_.size(); }
    size_t bytes() const { return bytes_; }
    size_t openFonts() const { return fonts_.size(); }

    /// The bounds, at each frame end: textures the frame did not draw go, least recently used
    /// first, while the rest holds more than kMaxBytes; fonts beyond kMaxFonts likewise.
    static constexpr size_t kMaxBytes = 2u << 20;
    static constexpr size_t kMaxFonts = 12;

    /// The font files in use: the setting "fontPath" (and "fontBoldPath"), else DejaVu Sans.
    static std::string fontPath(bool bold);
    /// The Arabic font: the setting "arabicFontPath", else Debian's Amiri.
    static std::string arabicFontPath();

  private:
    TTF_Font* font(int px, bool bold, bool rtl = false);
    std::string drawable(std::string_view text, TTF_Font* f);

    SDL_Renderer* renderer_;
    struct Font {
        TTF_Font* font = nullptr;
        long lastUsed = 0;
    };
    std::map<std::tuple<int, bool, bool>, Font> fonts_;
    std::map<std::tuple<std::string, int, bool, int, int, bool, Look>, Entry, std::less<>> entries_;
    std::set<char32_t> loggedMissing_;
    size_t renders_ = 0;
    size_t bytes_ = 0;
    long frame_ = 0;
};

}  // namespace pz
