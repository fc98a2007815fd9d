#pragma once
// Text and files from outside the game (web replies, typed text, the save file, data files)
// are bounded and made valid UTF-8 where they enter, so nothing further in can choke on them.
#include <cstddef>
#include <string>
#include <string_view>

namespace pz {

/// `s` with every byte that does not start a well-formed UTF-8 sequence (overlong forms,
/// surrogates and code points past U+10FFFF included) replaced by U+FFFD.
inline std::string validUtf8(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        const auto b = static_cast<unsigned char>(s[i]);
        size_t n = 0;
        char32_t cp = 0;
        if (b < 0x80)
            n = 1, cp = b;
        else if (b >= 0xC2 && b <= 0xDF)
            n = 2, cp = b & 0x1F;
        else if (b >= 0xE0 && b <= 0xEF)
            n = 3, cp = b & 0x0F;
        else if (b >= 0xF0 && b <= 0xF4)
            n = 4, cp = b & 0x07;
        bool ok = n > 0 && i + n <= s.size();
        for (size_t k = 1; ok && k < n; ++k) {
            const auto c = static_cast<unsigned char>(s[i + k]);
            ok = (c & 0xC0) == 0x80;
            cp = (cp << 6) | (c & 0x3F);
        }
        if (ok && n == 3) ok = cp >= 0x800 && (cp < 0xD800 || cp > 0xDFFF);
        if (ok && n == 4) ok = cp >= 0x10000 && cp <= 0x10FFFF;
        if (ok) {
            out.append(s.substr(i, n));
            i += n;
        } else {
            out += "\xEF\xBF\xBD";
            ++i;
        }
    }
    return out;
}

inline bool isValidUtf8(std::string_view s) { return validUtf8(s) == s; }

/// Reads at most `maxBytes` of a file into `out`. A larger file (or an endless one such as
/// /dev/zero) is refused without reading on: false with `err` naming the file and the cap.
bool readCapped(const std::string& path, size_t maxBytes, std::string& out, std::string& err);

constexpr size_t kMiB = size_t(1) << 20;

}  // namespace pz
