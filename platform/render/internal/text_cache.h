#pragma once
// Internal to platform/render: rendered text textures, cached per (text, pixel size, bold,
// wrap width) so an unchanged label costs no glyph work per frame. Textures are white and
// tinted at draw time, so a colour change costs nothing either.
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

class TextCache {
  public:
    struct Entry {
        SDL_Texture* texture = nullptr;  // null for an empty text
        int w = 0, h = 0;
        long lastUsed = 0;
    };

    /// Opens the fonts; throws std::runtime_error naming a font file that cannot be opened.
    explicit TextCache(SDL_Renderer* r);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    /// halign 0 left, 1 centre, 2 right (the lines of a wrapped text).
    /// rtl: Arabic, shaped right to left in the Arabic font.
    const Entry& get(std::string_view text, int px, bool bold, int wrapWidth, int halign = 0, bool rtl = false);
    /// Size of the text on one line, in pixels.
    Vec2 measure(std::string_view text, int px, bool bold, bool rtl = false);
    int lineHeight(int px, bool bold, bool rtl = false);
    /// Frees textures not used for a while.
    void endFrame(long frame);

    size_t renders() const { return renders_; }
    size_t size() const { return entries_.size(); }

    /// The font files in use: the setting "fontPath" (and "fontBoldPath"), else DejaVu Sans.
    static std::string fontPath(bool bold);
    /// The Arabic font: the setting "arabicFontPath", else Debian's Amiri.
    static std::string arabicFontPath();

  private:
    TTF_Font* font(int px, bool bold, bool rtl = false);
    std::string drawable(std::string_view text, TTF_Font* f);

    SDL_Renderer* renderer_;
    std::map<std::tuple<int, bool, bool>, TTF_Font*> fonts_;
    std::map<std::tuple<std::string, int, bool, int, int, bool>, Entry, std::less<>> entries_;
    std::set<char32_t> loggedMissing_;
    size_t renders_ = 0;
    long frame_ = 0;
};

}  // namespace pz
