#pragma once
// The short notice after a share on the desktop: the text went to the clipboard (or could not),
// in a band at the top for a moment, its words from assets/text/social.json.
#include "platform/services/desktop_bridge.h"

namespace pz {

class Engine;

/// Seconds the notice stays (game time).
constexpr float kShareNoticeSeconds = 2.5f;

/// Shows the notice for a handled share; returns the text shown ("" when it could not be).
std::string showShareNotice(Engine& engine, bool copied);

}  // namespace pz
