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
    const Entry& get(std::string_view text, int px, bool bold, int wrapWidth, int halign = 0);
    /// Size of the text on one line, in pixels.
    Vec2 measure(std::string_view text, int px, bool bold);
    int lineHeight(int px, bool bold);
    /// Frees textures not used for a while.
    void endFrame(long frame);

    size_t renders() const { return renders_; }
    size_t size() const { return entries_.size(); }

    /// The font files in use: the setting "fontPath" (and "fontBoldPath"), else DejaVu Sans.
    static std::string fontPath(bool bold);

private:
    TTF_Font* font(int px, bool bold);
    std::string drawable(std::string_view text, TTF_Font* f);

    SDL_Renderer* renderer_;
    std::map<std::pair<int, bool>, TTF_Font*> fonts_;
    std::map<std::tuple<std::string, int, bool, int, int>, Entry, std::less<>> entries_;
    std::set<char32_t> loggedMissing_;
    size_t renders_ = 0;
    long frame_ = 0;
};

}  // namespace pz
