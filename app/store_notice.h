#pragma once
// The notice a player gets, once, when the save file is not being saved to or had to be
// recovered at the start: a band over the top of every screen for a few seconds, its words
// from assets/text/store_notice.json, and a line in the log naming the file.
#include <string>

#include "platform/store/store.h"

namespace pz {

class Engine;

/// Seconds the notice stays (game time).
constexpr float kStoreNoticeSeconds = 8;

/// Shows the notice for what opening did (`recovery`) and for `problem`, in one band (both
/// none: nothing). `file` is the file set aside, for the log. A missing text or template is
/// logged and the log line alone remains. Returns the text shown.
std::string showStoreNotice(Engine& engine, Store::Recovery recovery, Store::Problem problem,
                            const std::string& file = "");

/// The same band with the text `key` of store_notice.json (the browser's storage refusing
/// writes, for one). Returns the text shown.
std::string showNotice(Engine& engine, const std::string& key);

}  // namespace pz
