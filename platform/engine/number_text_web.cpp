#include "platform/engine/number_text.h"

namespace pz {

// The browser toolchain's C++ library has no floating-point from_chars.
bool parseNumber(std::string_view s, double& v) { return portableParseNumber(s, v); }

}  // namespace pz
