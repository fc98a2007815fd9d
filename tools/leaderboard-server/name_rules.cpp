#include "name_rules.h"

#include <charconv>
#include <cstdio>

namespace pz {

namespace {

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Length of the well-formed sequence at text[i] and its code point, or 0.
std::size_t decodeOne(std::string_view text, std::size_t i, char32_t& out) {
    const auto b = static_cast<unsigned char>(text[i]);
    std::size_t len = 0;
    std::uint32_t cp = 0;
    if (b < 0x80) {
        len = 1;
        cp = b;
    } else if ((b & 0xE0) == 0xC0) {
        len = 2;
        cp = b & 0x1F;
    } else if ((b & 0xF0) == 0xE0) {
        len = 3;
        cp = b & 0x0F;
    } else if ((b & 0xF8) == 0xF0) {
        len = 4;
        cp = b & 0x07;
    } else {
        return 0;
    }
    if (i + len > text.size()) return 0;
    for (std::size_t k = 1; k < len; ++k) {
        const auto c = static_cast<unsigned char>(text[i + k]);
        if ((c & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (c & 0x3F);
    }
    static constexpr std::uint32_t kMinForLength[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kMinForLength[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    out = cp;
    return len;
}

}  // namespace

std::optional<std::string> percentDecode(std::string_view segment) {
    std::string out;
    out.reserve(segment.size());
    for (std::size_t i = 0; i < segment.size(); ++i) {
        const char c = segment[i];
        if (c != '%') {
            out.push_back(c);
            continue;
        }
        if (i + 2 >= segment.size()) return std::nullopt;
        const int hi = hexValue(segment[i + 1]);
        const int lo = hexValue(segment[i + 2]);
        if (hi < 0 || lo < 0) return std::nullopt;
        out.push_back(static_cast<char>(hi * 16 + lo));
        i += 2;
    }
    return out;
}

std::optional<std::vector<char32_t>> decodeUtf8(std::string_view text) {
    std::vector<char32_t> out;
    for (std::size_t i = 0; i < text.size();) {
        char32_t cp = 0;
        const std::size_t len = decodeOne(text, i, cp);
        if (len == 0) return std::nullopt;
        out.push_back(cp);
        i += len;
    }
    return out;
}

std::optional<std::size_t> utf8CodePoints(std::string_view text) {
    const auto points = decodeUtf8(text);
    if (!points) return std::nullopt;
    return points->size();
}

bool isUnprintable(char32_t cp) {
    if (cp < 0x20 || (cp >= 0x7F && cp <= 0x9F)) return true;       // C0, DEL, C1
    if (cp == 0x061C || cp == 0x180E || cp == 0xFEFF) return true;  // Arabic mark, Mongolian separator, BOM
    if (cp >= 0x200B && cp <= 0x200F) return true;                  // zero-width marks, LRM, RLM
    if (cp >= 0x2028 && cp <= 0x202E) return true;                  // separators, bidi embeddings and overrides
    if (cp >= 0x2060 && cp <= 0x206F) return true;                  // invisible operators, bidi isolates
    if (cp >= 0xFFF9 && cp <= 0xFFFB) return true;                  // interlinear annotation
    if ((cp & 0xFFFE) == 0xFFFE) return true;                       // noncharacters
    if (cp >= 0xE0000 && cp <= 0xE007F) return true;                // tag characters
    return false;
}

namespace {

// The spaces of Unicode that show as a blank (its White_Space set without
// the control characters and line separators, which are refused instead):
// a name padded with them would show blank around it, or as nothing.
bool isSpace(char32_t cp) {
    return cp == 0x20 || cp == 0xA0 || cp == 0x1680 || (cp >= 0x2000 && cp <= 0x200A) || cp == 0x202F || cp == 0x205F ||
           cp == 0x3000;
}

// Bytes of the UTF-8 sequence that starts with `lead` (1 for a stray byte).
std::size_t sequenceLength(unsigned char lead) {
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}

}  // namespace

std::string trimName(std::string_view name) {
    const auto points = decodeUtf8(name);
    if (!points) {
        // Malformed text is refused later; only ASCII spaces can be trimmed.
        const std::size_t first = name.find_first_not_of(' ');
        if (first == std::string_view::npos) return {};
        return std::string(name.substr(first, name.find_last_not_of(' ') - first + 1));
    }
    std::size_t begin = 0;
    std::size_t lead = 0;
    while (lead < points->size() && isSpace((*points)[lead])) {
        begin += sequenceLength(static_cast<unsigned char>(name[begin]));
        ++lead;
    }
    std::size_t end = name.size();
    std::size_t trail = points->size();
    while (trail > lead && isSpace((*points)[trail - 1])) {
        do --end;
        while (end > begin && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80);
        --trail;
    }
    return std::string(name.substr(begin, end - begin));
}

std::string nameProblem(std::string_view name) {
    if (name.empty()) return "name is empty";
    const auto points = decodeUtf8(name);
    if (!points) return "name is not valid UTF-8";
    if (points->size() > kMaxNameCodePoints) {
        return "name is longer than " + std::to_string(kMaxNameCodePoints) + " characters";
    }
    for (char32_t cp : *points) {
        if (cp == '|') return "name contains '|'";
        if (isUnprintable(cp)) return "name contains a control or invisible character";
    }
    return {};
}

std::optional<std::int64_t> parseScore(std::string_view text) {
    if (text.empty() || text.size() > 10) return std::nullopt;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
    }
    std::int64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc{} || end != text.data() + text.size() || value > kMaxScore) return std::nullopt;
    return value;
}

std::string logSafe(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    char buf[16];
    for (std::size_t i = 0; i < text.size();) {
        char32_t cp = 0;
        const std::size_t len = decodeOne(text, i, cp);
        if (len == 0) {
            std::snprintf(buf, sizeof buf, "\\x%02X", static_cast<unsigned>(static_cast<unsigned char>(text[i])));
            out += buf;
            ++i;
            continue;
        }
        if (cp == '\\') {
            out += "\\\\";
        } else if (cp < 0x80 && isUnprintable(cp)) {
            std::snprintf(buf, sizeof buf, "\\x%02X", static_cast<unsigned>(cp));
            out += buf;
        } else if (isUnprintable(cp)) {
            std::snprintf(buf, sizeof buf, "\\u{%04X}", static_cast<unsigned>(cp));
            out += buf;
        } else {
            out.append(text.substr(i, len));
        }
        i += len;
    }
    return out;
}

}  // namespace pz
