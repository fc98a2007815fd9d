#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string>

#include "platform/engine/number_text.h"

namespace pz {

bool portableParseNumber(std::string_view s, double& v) {
    // strtod also takes what from_chars refuses: leading spaces, '+', hexadecimal, "infinity".
    if (s.empty()) return false;
    size_t i = s[0] == '-' ? 1 : 0;
    if (i == s.size() || !((s[i] >= '0' && s[i] <= '9') || s[i] == '.')) return false;
    for (char c : s)
        if (c == 'x' || c == 'X') return false;
    const std::string copy(s);  // strtod needs the end marked
    char* end = nullptr;
    errno = 0;
    const double out = std::strtod(copy.c_str(), &end);
    if (end != copy.c_str() + copy.size() || errno == ERANGE || !std::isfinite(out)) return false;
    v = out;
    return true;
}

}  // namespace pz
