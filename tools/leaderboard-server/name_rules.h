#pragma once
// What the leaderboard accepts as a player name and a score, and how a path
// segment is percent-decoded.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pz {

// Longest accepted name, in UTF-8 code points (not bytes: "Ş" counts once).
inline constexpr std::size_t kMaxNameCodePoints = 32;

// Decodes %XX escapes of a URL path segment. "+" stays "+" (it means a space
// only in query strings). A malformed escape gives nullopt.
std::optional<std::string> percentDecode(std::string_view segment);

// Number of code points of well-formed UTF-8, nullopt for malformed input
// (overlong forms, surrogates, stray continuation bytes, cut-off sequences).
std::optional<std::size_t> utf8CodePoints(std::string_view text);

// Empty when the (decoded) name can be stored, else why not. A "|" or a line
// break would split the pipe reply the game parses, so they are refused.
std::string nameProblem(std::string_view name);

// A decimal integer with an optional leading "-", within 64 bits.
std::optional<std::int64_t> parseScore(std::string_view text);

}  // namespace pz
