#pragma once
// A float as the store writes it in text: the shortest digits that read back to the same
// float, in the shorter of plain and exponent form (plain on a tie), "nan", "inf", "-inf".
#include <string>

namespace pz {

/// The build's own form: std::to_chars where the C++ library has it for floats.
std::string floatText(float f);
/// The same text from printf and strtof alone, for C++ libraries without float to_chars.
std::string portableFloatText(float f);

}  // namespace pz
