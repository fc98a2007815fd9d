#include "platform/store/float_text.h"

namespace pz {

// The browser toolchain's C++ library has no float to_chars.
std::string floatText(float f) { return portableFloatText(f); }

}  // namespace pz
