#include "platform/store/float_text.h"

#include <charconv>
#include <cmath>

namespace pz {

std::string floatText(float f) {
    if (std::isnan(f)) return "nan";
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, f);
    return std::string(buf, res.ptr);
}

}  // namespace pz
