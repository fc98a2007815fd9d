#pragma once
// Hands a shared text to the system: on the desktop the clipboard; in the browser the page's
// share sheet where there is one, else the clipboard.
#include <string>

namespace pz {

/// True when the text went to the clipboard (the caller tells the player so).
bool shareText(const std::string& subject, const std::string& text);

}  // namespace pz
