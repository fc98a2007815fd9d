#pragma once
// UTF-8 helpers: texts are UTF-8 byte strings; editing and glyph checks work on code points.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pz::utf8 {

/// Code points of a UTF-8 string; a malformed byte reads as U+FFFD.
std::vector<char32_t> decode(std::string_view s);
std::string encode(char32_t cp);
/// Number of code points.
size_t length(std::string_view s);
/// Removes the last whole code point (a backspace).
void popBack(std::string& s);
/// The first `n` code points.
std::string prefix(std::string_view s, size_t n);

}  // namespace pz::utf8
