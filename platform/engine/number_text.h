#pragma once
// A whole text as a finite decimal number, as std::from_chars reads it: an optional '-', digits
// with an optional point and exponent; no '+', no spaces, no hexadecimal, nothing after it.
#include <string_view>

namespace pz {

/// The build's own form: std::from_chars where the C++ library has it for doubles.
bool parseNumber(std::string_view s, double& v);
/// The same from strtod alone, for C++ libraries without floating-point from_chars.
bool portableParseNumber(std::string_view s, double& v);

}  // namespace pz
