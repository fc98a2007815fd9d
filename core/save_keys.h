#pragma once
// Every key the game keeps in the persisted store, with its type and the value a read of an
// absent key gives (listed once, in save_keys.inc). Components name keys through these
// constants, never as string literals, so a misspelt key fails the build instead of silently
// reading 0.
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace keys {

enum class KeyType { Int, Float, String };

struct IntKey {
    std::string_view name;
    int def = 0;
    int get() const;
    void set(int v) const;
    /// Reads, adds `step` and writes back: the store's own value is the base.
    int add(int step) const;
    bool exists() const;
};

struct FloatKey {
    std::string_view name;
    float def = 0;
    float get() const;
    void set(float v) const;
    bool exists() const;
};

struct StringKey {
    std::string_view name;
    std::string_view def = "";
    std::string get() const;
    void set(std::string_view v) const;
    bool exists() const;
};

// The constants: keys::AltinToplam and the others.
#define SAVE_KEY(type, constant, name, def) inline constexpr type##Key constant{name, def};
#include "core/save_keys.inc"
#undef SAVE_KEY

/// One key's new value in writeTogether().
struct Write {
    std::string key;
    std::variant<int, float, std::string> value;
    Write(const IntKey& k, int v) : key(k.name), value(v) {}
    Write(const StringKey& k, std::string_view v) : key(k.name), value(std::string(v)) {}
    Write(std::string k, int v) : key(std::move(k)), value(v) {}  // a key named at run time
};
/// Writes every value in one transaction (a purchase: its charge, owned flag and choice), so a
/// kill at any instant leaves all of them or none. True when the store now holds them; false
/// (logged by the store) when none was written.
bool writeTogether(const std::vector<Write>& writes);

/// One row of the table, for tools and tests that walk every key.
struct KeyInfo {
    std::string_view name;
    KeyType type;
    int intDefault = 0;
    float floatDefault = 0;
    std::string_view stringDefault;
};
const std::vector<KeyInfo>& all();

// ---- level progress: 0 locked, 1 open, 2..4 finished with one to three stars ----

/// The level's number from its scene name ("7" → 7); nothing for names that are not a plain
/// decimal number ("GEZI", "", "1a").
std::optional<int> levelNumber(std::string_view sceneName);
/// The scene name of a level number: decimal text without leading zeros.
std::string levelSceneName(int number);
/// The key of the level after `sceneName` ("7" → "8", "09" → "10"); nothing when the name is
/// not a level number.
std::optional<std::string> nextLevelKey(std::string_view sceneName);
/// The stored progress value under a level key (0 when absent).
int levelProgress(std::string_view key);
/// Opens a level: writes 1 when it reads 0, leaves any other value.
void unlockLevel(std::string_view key);
/// Raises the level's value to `value`, never lowering it; returns the value now stored.
int raiseLevelProgress(std::string_view key, int value);
/// The progress value earned with this many fruits in a run: 0 (nothing), 2, 3 or 4.
int starValueForFruits(int fruits);

}  // namespace keys
