#pragma once
// Prices and rewards are data (assets/shop/prices.json, assets/ads/rewards.json): a file of
// named entries, each a few whole-number fields, {"version": 1, "ENTRY": {"FIELD": n, …}}.
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace amounts {

/// The largest price or reward a file may give: a total of 2^31-1 is reached by saving up,
/// never by one payment.
inline constexpr int kMaxAmount = 1'000'000'000;

/// ENTRY → FIELD → amount.
using Table = std::map<std::string, std::map<std::string, int, std::less<>>, std::less<>>;

/// Reads and checks the file at `path`, shown in errors as `name`. Throws std::runtime_error
/// naming the file, the entry and the field when anything is off (not version 1, an entry that
/// is not an object, an amount that is not a whole number from 0 to kMaxAmount).
Table read(const std::string& path, const std::string& name);

/// The amount in assets/`file`, read once per assets folder. A broken file or a missing entry
/// or field logs once and gives nothing: the caller then charges or pays nothing.
std::optional<int> get(std::string_view file, std::string_view entry, std::string_view field);

}  // namespace amounts
