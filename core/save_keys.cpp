#include "core/save_keys.h"

#include <charconv>
#include <limits>

#include "core/running_totals.h"
#include "platform/engine/log.h"
#include "platform/store/prefs.h"

namespace keys {

using pz::Prefs;

namespace {
// The one range check every stored integer is read through. The file holds any 32-bit value
// (the store refuses wider ones); what a key may not hold at all is refused here, logged once:
// a pending reward below 0 would charge the player when it is paid.
int checked(std::string_view name, int v) {
    const bool pending = name == OdulBekleyenAltin.name || name == OdulBekleyenKursun.name;
    if (!pending || v >= 0) return v;
    static bool told = false;
    if (!told) pz::log("save: ignored \"" + std::string(name) + "\" = " + std::to_string(v) + ": expected 0 or more");
    told = true;
    return 0;
}
}  // namespace

int IntKey::get() const { return checked(name, Prefs::getInt(name, def)); }
void IntKey::set(int v) const { Prefs::setInt(name, v); }
int IntKey::add(int step) const {
    int v = saturatingAdd(get(), step);
    set(v);
    return v;
}
bool IntKey::exists() const { return Prefs::hasKey(name); }

float FloatKey::get() const { return Prefs::getFloat(name, def); }
void FloatKey::set(float v) const { Prefs::setFloat(name, v); }
bool FloatKey::exists() const { return Prefs::hasKey(name); }

std::string StringKey::get() const { return Prefs::getString(name, def); }
void StringKey::set(std::string_view v) const { Prefs::setString(name, v); }
bool StringKey::exists() const { return Prefs::hasKey(name); }

bool writeTogether(const std::vector<Write>& writes) {
    std::vector<pz::Store::Change> changes;
    changes.reserve(writes.size());
    for (const Write& w : writes) changes.push_back({w.key, w.value});
    return Prefs::apply(changes);
}

namespace {
KeyInfo info(const IntKey& k) { return {k.name, KeyType::Int, k.def, 0, {}}; }
KeyInfo info(const FloatKey& k) { return {k.name, KeyType::Float, 0, k.def, {}}; }
KeyInfo info(const StringKey& k) { return {k.name, KeyType::String, 0, 0, k.def}; }
}  // namespace

const std::vector<KeyInfo>& all() {
    static const std::vector<KeyInfo> table = {
#define SAVE_KEY(type, constant, name, def) info(constant),
#include "core/save_keys.inc"
#undef SAVE_KEY
    };
    return table;
}

std::optional<int> levelNumber(std::string_view sceneName) {
    if (sceneName.empty()) return std::nullopt;
    for (char c : sceneName)
        if (c < '0' || c > '9') return std::nullopt;  // no sign, no spaces: scene names are plain digits
    int n = 0;
    auto [end, ec] = std::from_chars(sceneName.data(), sceneName.data() + sceneName.size(), n);
    if (ec != std::errc() || end != sceneName.data() + sceneName.size()) return std::nullopt;
    return n;
}

std::string levelSceneName(int number) { return std::to_string(number); }

std::optional<std::string> nextLevelKey(std::string_view sceneName) {
    auto n = levelNumber(sceneName);
    if (!n || *n == std::numeric_limits<int>::max()) return std::nullopt;
    return levelSceneName(*n + 1);
}

int levelProgress(std::string_view key) { return Prefs::getInt(key, 0); }

void unlockLevel(std::string_view key) {
    if (Prefs::getInt(key, 0) == 0) Prefs::setInt(key, 1);
}

int raiseLevelProgress(std::string_view key, int value) {
    int now = Prefs::getInt(key, 0);
    if (value <= now) return now;
    Prefs::setInt(key, value);
    return value;
}

int starValueForFruits(int fruits) {
    if (fruits >= 3) return 4;
    if (fruits == 2) return 3;
    if (fruits == 1) return 2;
    return 0;
}

}  // namespace keys
