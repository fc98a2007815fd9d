#pragma once
// What the leaderboard accepts as a player name and a score, how a path
// segment is percent-decoded, and how outside text is made safe for a log.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pz {

// Longest accepted name, in UTF-8 code points (not bytes: "Ş" counts once).
inline constexpr std::size_t kMaxNameCodePoints = 32;
// The game reads scores as 32-bit signed integers.
inline constexpr std::int64_t kMaxScore = 2147483647;

// Decodes %XX escapes of a URL path segment. "+" stays "+" (it means a space
// only in query strings). A malformed escape gives nullopt.
std::optional<std::string> percentDecode(std::string_view segment);

// Code points of well-formed UTF-8, nullopt for malformed input (overlong
// forms, surrogates, stray continuation bytes, cut-off sequences).
std::optional<std::vector<char32_t>> decodeUtf8(std::string_view text);
std::optional<std::size_t> utf8CodePoints(std::string_view text);

// Control characters, bidi overrides and isolates, invisible format marks
// and line or paragraph separators: what a name may not hold because it
// would not show as itself (or would rearrange the text around it).
bool isUnprintable(char32_t cp);

// The name as stored: every Unicode space (NBSP, ideographic space, ...)
// trimmed at both ends, so a name of spaces alone is empty.
std::string trimName(std::string_view name);

// Empty when the (decoded, trimmed) name can be stored, else why not. A "|"
// would split the pipe reply the game parses, so it is refused too.
std::string nameProblem(std::string_view name);

// A plain decimal integer from 0 to kMaxScore.
std::optional<std::int64_t> parseScore(std::string_view text);

// The text with control and unprintable characters, malformed UTF-8 and "\"
// written as escapes, so that a log line cannot drive the terminal it is
// read on or be split in two.
std::string logSafe(std::string_view text);

}  // namespace pz
