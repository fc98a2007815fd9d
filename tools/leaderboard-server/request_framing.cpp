#include "request_framing.h"

#include <algorithm>
#include <cctype>

namespace pz {

namespace {

// A field name is a token: letters, digits and these marks, nothing else.
bool isTokenChar(unsigned char c) {
    return std::isalnum(c) || std::string_view("!#$%&'*+-.^_`|~").find(static_cast<char>(c)) != std::string_view::npos;
}

bool sameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// Inside a value only visible bytes, spaces and tabs; a bare CR, a NUL or any
// other control byte is refused (a CR there would end the line for another
// reader).
bool isValueByte(unsigned char c) { return c == '\t' || (c >= 0x20 && c != 0x7f); }

}  // namespace

std::string framingError(const std::vector<HeaderField>& fields, std::string_view version, std::string_view target) {
    if (target.empty()) return "no request target";
    for (unsigned char c : target) {
        if (c <= 0x20 || c == 0x7f) return "a space or control byte in the request target";
    }
    int lengths = 0;
    bool host = false;
    for (const auto& f : fields) {
        if (f.name.empty()) return "a header field with no name";
        for (unsigned char c : f.name) {
            // A space here is a space before the colon, or the library's
            // joining of a folded line onto the name.
            if (!isTokenChar(c)) return "a header field name that is not a token";
        }
        for (unsigned char c : f.value) {
            if (!isValueByte(c)) return "a control byte in a header field value";
        }
        if (sameName(f.name, "Content-Length")) ++lengths;
        if (sameName(f.name, "Host")) host = true;
    }
    if (lengths > 1) return "more than one Content-Length";
    if (version == "HTTP/1.1" && !host) return "an HTTP/1.1 request without Host";
    return {};
}

std::string hiddenBytesError(std::string_view header, std::size_t lineEnd, const std::vector<FieldPlace>& fields) {
    const auto zeros = [&](std::size_t from, std::size_t to) {
        return std::all_of(header.begin() + from, header.begin() + to, [](char c) { return c == '\0'; });
    };
    constexpr const char* kNul = "a NUL in a header field";
    constexpr const char* kMixed = "a NUL at a line end, or line ends of two kinds";
    if (lineEnd > header.size()) return kNul;
    // The request line's end sets the kind: 2 bytes for CRLF, 1 for LF.
    std::size_t eol = 0;
    std::size_t at = lineEnd;
    for (const FieldPlace& f : fields) {
        if (f.name == FieldPlace::npos || f.name < at || f.name + f.nameSize > header.size()) {
            return "a folded header line";
        }
        const std::size_t gap = f.name - at;
        if (eol == 0) eol = gap;
        if (!zeros(at, f.name)) return kNul;
        if (gap != eol || (eol != 1 && eol != 2)) return kMixed;
        // After the name: its colon, now a NUL, then the spaces before the value.
        const std::size_t nameEnd = f.name + f.nameSize;
        if (f.value == FieldPlace::npos || f.value <= nameEnd || f.value + f.valueSize > header.size() ||
            header[nameEnd] != '\0' || !std::all_of(header.begin() + nameEnd + 1, header.begin() + f.value, [](char c) {
                return c == ' ' || c == '\t';
            })) {
            return kNul;
        }
        at = f.value + f.valueSize;
    }
    // The last line's end and the empty line after it.
    const std::size_t tail = header.size() - at;
    const bool sameKind = eol == 0 ? (tail == 2 || tail == 4) : tail == 2 * eol;
    if (!zeros(at, header.size())) return kNul;
    if (!sameKind) return kMixed;
    return {};
}

}  // namespace pz
