#pragma once
// The game's text tables (assets/text/TABLE.json): every string in Turkish, the language the
// screens are built in, and in English, the other side of each language-switch pair. The few
// texts the code writes itself come from here too.
#include <string>
#include <string_view>

namespace texts {

/// The Turkish form of `key` in assets/text/`table`.json, with "{n}" filled in by `n` when
/// given. A missing table or key logs once and gives the key itself, so a screen never goes
/// blank over a typo.
std::string yazi(std::string_view table, std::string_view key);
std::string yazi(std::string_view table, std::string_view key, int n);

/// As yazi, in the language the player last chose with a language button (English when it is
/// not Turkish): for texts made after the scene's Language has done its switch.
std::string secili(std::string_view table, std::string_view key);
std::string secili(std::string_view table, std::string_view key, int n);

}  // namespace texts
