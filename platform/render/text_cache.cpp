#include "platform/render/internal/text_cache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <stdexcept>
#include <utility>
#include <vector>

#include "platform/engine/log.h"
#include "platform/engine/settings.h"
#include "platform/render/utf8.h"

namespace pz {
namespace {
constexpr const char* kRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr const char* kArabic = "/usr/share/fonts/opentype/fonts-hosny-amiri/Amiri-Regular.ttf";
constexpr long kKeepFrames = 300;  // an unused texture lives this many frames
}  // namespace

std::string TextCache::fontPath(bool bold) {
    std::string regular = Settings::getString("fontPath");
    if (!bold) return regular.empty() ? kRegular : regular;
    std::string b = Settings::getString("fontBoldPath");
    if (!b.empty()) return b;
    return regular.empty() ? kBold : regular;  // a custom regular font gets a synthetic bold
}

std::string TextCache::arabicFontPath() {
    std::string a = Settings::getString("arabicFontPath");
    return a.empty() ? kArabic : a;
}

TextCache::TextCache(SDL_Renderer* r) : renderer_(r) {
    if (TTF_Init() != 0) throw std::runtime_error(std::string("text: cannot start SDL_ttf: ") + TTF_GetError());
    try {
        font(16, false);  // fail now, naming the file, rather than at the first label
        font(16, true);
    } catch (...) {
        for (auto& [k, f] : fonts_) TTF_CloseFont(f.font);
        TTF_Quit();
        throw;
    }
}

TextCache::~TextCache() {
    for (auto& [k, e] : entries_)
        if (e.texture) SDL_DestroyTexture(e.texture);
    for (auto& [k, f] : fonts_) TTF_CloseFont(f.font);
    TTF_Quit();
}

TTF_Font* TextCache::font(int px, bool bold, bool rtl) {
    px = std::max(px, 1);
    auto key = std::make_tuple(px, bold, rtl);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) {
        it->second.lastUsed = frame_;
        return it->second.font;
    }
    std::string path = rtl ? arabicFontPath() : fontPath(bold);
    TTF_Font* f = TTF_OpenFont(path.c_str(), px);
    if (!f && rtl) {
        // The Arabic font is an extra: without it Arabic still shows in the regular font.
        if (loggedMissing_.insert(U'\uFFFF').second)
            Log::write("text: cannot open the Arabic font " + path + "; Arabic is drawn in " + fontPath(false));
        path = fontPath(false);
        f = TTF_OpenFont(path.c_str(), px);
    }
    if (!f && !rtl) {
        // A font the settings name that will not open: said once, and the shipped font draws.
        const char* setting = bold && !Settings::getString("fontBoldPath").empty() ? "fontBoldPath" : "fontPath";
        const std::string shipped = bold ? kBold : kRegular;
        if (path != shipped) {
            if (loggedMissing_.insert(setting[4] == 'B' ? char32_t(0x110001) : char32_t(0x110000)).second)
                Log::write("text: cannot open the font " + path + " that the setting \"" + setting + "\" in " +
                           Settings::origin(setting) + " names (" + TTF_GetError() + "); using the shipped font " +
                           shipped);
            path = shipped;
            f = TTF_OpenFont(path.c_str(), px);
        }
    }
    if (!f) throw std::runtime_error("text: cannot open the font " + path + " (" + TTF_GetError() + ")");
    if (rtl) {
        // HarfBuzz joins the letters and lays the run out right to left.
        TTF_SetFontDirection(f, TTF_DIRECTION_RTL);
        TTF_SetFontScriptName(f, "Arab");
        if (bold) TTF_SetFontStyle(f, TTF_STYLE_BOLD);
    } else if (bold && path == fontPath(false)) {
        TTF_SetFontStyle(f, TTF_STYLE_BOLD);
    }
    TTF_SetFontWrappedAlign(f, TTF_WRAPPED_ALIGN_LEFT);
    fonts_[key] = {f, frame_};
    return f;
}

// Control characters, bidi overrides and isolates, line and paragraph separators: a name from
// the web may hold any of them, and none should act when drawn.
static bool actsWhenDrawn(char32_t cp) {
    return (cp < 0x20 && cp != '\n') || (cp >= 0x7F && cp <= 0x9F) || (cp >= 0x2028 && cp <= 0x202E) ||
           (cp >= 0x2066 && cp <= 0x2069);
}

// Replaces control characters with U+FFFD and drops the code points the font has no glyph for
// (logged once each), so the rest still shows.
std::string TextCache::drawable(std::string_view text, TTF_Font* f) {
    bool plain = true;
    for (char c : text) plain = plain && static_cast<unsigned char>(c) < 0x7F && (c >= 0x20 || c == '\n');
    if (plain) return std::string(text);
    std::string out;
    for (char32_t cp : utf8::decode(text)) {
        if (actsWhenDrawn(cp)) cp = 0xFFFD;
        if (cp == '\n' || TTF_GlyphIsProvided32(f, cp)) {
            out += utf8::encode(cp);
            continue;
        }
        if (loggedMissing_.insert(cp).second) {
            char buf[16];
            std::snprintf(buf, sizeof buf, "U+%04X", unsigned(cp));
            Log::write(std::string("text: the font has no glyph for ") + buf + " in \"" + std::string(text) +
                       "\"; drawn without it");
        }
    }
    return out;
}

namespace {

uint8_t channel(uint32_t argb, int shift) { return uint8_t((argb >> shift) & 0xFF); }

// White letters (their alpha is the coverage) in `look`'s colour over its outline: what the
// letters tinted over eight offset copies of them in the outline's colour would blend to.
SDL_Surface* baked(SDL_Surface* letters, const TextCache::Look& look, int pad) {
    SDL_Surface* src = SDL_ConvertSurfaceFormat(letters, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!src) return nullptr;
    SDL_Surface* out =
        SDL_CreateRGBSurfaceWithFormat(0, src->w + 2 * pad, src->h + 2 * pad, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!out) {
        SDL_FreeSurface(src);
        return nullptr;
    }
    auto cover = [&](int x, int y) -> float {  // coverage at (x, y) of the padded image
        x -= pad;
        y -= pad;
        if (x < 0 || y < 0 || x >= src->w || y >= src->h) return 0;
        const auto* row =
            reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(src->pixels) + size_t(y) * src->pitch);
        return float(row[x] >> 24) / 255.f;
    };
    const float ca = channel(look.color, 24) / 255.f, oa = channel(look.outline, 24) / 255.f;
    const int w = look.outlineWidth;
    for (int y = 0; y < out->h; ++y) {
        auto* o = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(out->pixels) + size_t(y) * out->pitch);
        for (int x = 0; x < out->w; ++x) {
            float under = 0;  // the outline copies blended over each other (one colour)
            if (w > 0 && oa > 0)
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        if (dx || dy) under += oa * cover(x - dx * w, y - dy * w) * (1 - under);
            float top = ca * cover(x, y);
            float a = top + under * (1 - top);
            if (a <= 0) {
                o[x] = 0;
                continue;
            }
            auto mix = [&](int shift) {
                float v = (channel(look.color, shift) * top + channel(look.outline, shift) * under * (1 - top)) / a;
                return uint32_t(std::clamp(v + 0.5f, 0.f, 255.f));
            };
            o[x] = uint32_t(std::clamp(a * 255.f + 0.5f, 0.f, 255.f)) << 24 | mix(16) << 16 | mix(8) << 8 | mix(0);
        }
    }
    SDL_FreeSurface(src);
    return out;
}

}  // namespace

const TextCache::Entry& TextCache::get(std::string_view text, int px, bool bold, int wrapWidth, int halign, bool rtl,
                                       Look look) {
    if (wrapWidth <= 0) halign = 0;
    if (channel(look.outline, 24) == 0) look.outlineWidth = 0;
    if (look.outlineWidth <= 0) look.outline = 0;
    auto key = std::make_tuple(std::string(text), px, bold, wrapWidth, halign, rtl, look);
    auto it = entries_.find(key);
    if (it != entries_.end()) {
        it->second.lastUsed = frame_;
        return it->second;
    }
    Entry e;
    e.lastUsed = frame_;
    TTF_Font* f = font(px, bold, rtl);
    std::string s = drawable(text, f);
    if (!s.empty()) {
        SDL_Color white{255, 255, 255, 255};
        TTF_SetFontWrappedAlign(f, halign == 1   ? TTF_WRAPPED_ALIGN_CENTER
                                   : halign == 2 ? TTF_WRAPPED_ALIGN_RIGHT
                                                 : TTF_WRAPPED_ALIGN_LEFT);
        SDL_Surface* letters = wrapWidth > 0 ? TTF_RenderUTF8_Blended_Wrapped(f, s.c_str(), white, Uint32(wrapWidth))
                                             : TTF_RenderUTF8_Blended(f, s.c_str(), white);
        ++renders_;
        e.pad = look.outlineWidth;
        SDL_Surface* surf = letters ? baked(letters, look, e.pad) : nullptr;
        if (surf) {
            e.texture = SDL_CreateTextureFromSurface(renderer_, surf);
            if (e.texture) SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
            e.w = letters->w;
            e.h = letters->h;
            if (e.texture) bytes_ += e.bytes();
            SDL_FreeSurface(surf);
        } else {
            Log::write(std::string("text: cannot draw \"") + s + "\": " + TTF_GetError());
        }
        if (letters) SDL_FreeSurface(letters);
    }
    return entries_.emplace(std::move(key), e).first->second;
}

Vec2 TextCache::measure(std::string_view text, int px, bool bold, bool rtl) {
    TTF_Font* f = font(px, bold, rtl);
    std::string s = drawable(text, f);
    int w = 0, h = TTF_FontHeight(f);
    if (!s.empty()) TTF_SizeUTF8(f, s.c_str(), &w, &h);
    return {float(w), float(h)};
}

int TextCache::lineHeight(int px, bool bold, bool rtl) { return TTF_FontHeight(font(px, bold, rtl)); }

void TextCache::endFrame(long frame) {
    const long drawn = frame_;  // what this frame drew is stamped with it
    frame_ = frame;
    auto drop = [&](auto it) {
        if (it->second.texture) {
            SDL_DestroyTexture(it->second.texture);
            bytes_ -= it->second.bytes();
        }
        return entries_.erase(it);
    };
    if (frame % 60 == 0)
        for (auto it = entries_.begin(); it != entries_.end();)
            it = frame - it->second.lastUsed > kKeepFrames ? drop(it) : std::next(it);
    if (bytes_ > kMaxBytes) {
        // Least recently used first; what this frame drew stays.
        std::vector<std::pair<long, decltype(entries_)::iterator>> old;
        for (auto it = entries_.begin(); it != entries_.end(); ++it)
            if (it->second.lastUsed < drawn && it->second.texture) old.emplace_back(it->second.lastUsed, it);
        std::sort(old.begin(), old.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (size_t i = 0; i < old.size() && bytes_ > kMaxBytes; ++i) drop(old[i].second);
    }
    while (fonts_.size() > kMaxFonts) {
        auto oldest = fonts_.end();
        for (auto it = fonts_.begin(); it != fonts_.end(); ++it)
            if (it->second.lastUsed < drawn &&
                (oldest == fonts_.end() || it->second.lastUsed < oldest->second.lastUsed))
                oldest = it;
        if (oldest == fonts_.end()) break;
        TTF_CloseFont(oldest->second.font);
        fonts_.erase(oldest);
    }
}

}  // namespace pz
