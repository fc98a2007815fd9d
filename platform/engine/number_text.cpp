#include <charconv>
#include <cmath>

#include "platform/engine/number_text.h"

namespace pz {

bool parseNumber(std::string_view s, double& v) {
    double out = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    if (ec != std::errc() || p != s.data() + s.size() || !std::isfinite(out)) return false;
    v = out;
    return true;
}

}  // namespace pz
