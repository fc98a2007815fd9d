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

}  // namespace pz
