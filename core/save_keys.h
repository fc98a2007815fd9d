#pragma once
// Every key the game keeps in the persisted store, with its type and the value a read of an
// absent key gives. Components name keys through these constants, never as string literals,
// so a misspelt key fails the build instead of silently reading 0.
#include <optional>
#include <string>
#include <string_view>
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

// Currencies and counters.
inline constexpr IntKey AltinToplam{"AltinToplam_KayitDosyasi"};
inline constexpr IntKey FruitToplam{"FruitToplam_KayitDosyasi"};
inline constexpr IntKey NinjakursunToplam{"NinjakursunToplam_KayitDosyasi"};
inline constexpr IntKey LevelBitirme{"LevelBitirme_KayitDosyasi"};
inline constexpr IntKey LevelSonuAltiin{"LevelSonuAltiin_KayitDosyasi"};
inline constexpr IntKey LevelSonuHighAltiin{"LevelSonuHighAltiin_KayitDosyasi"};
inline constexpr IntKey Coin{"Coin"};
inline constexpr IntKey MoneyAmount{"MoneyAmount"};
inline constexpr IntKey IsRifleSold{"IsRifleSold"};
inline constexpr IntKey Score{"score"};

// Level progress and level selection (the per-level keys are made at run time, below).
inline constexpr IntKey Level{"level"};
inline constexpr IntKey SeviyeSayisi{"seviyeSayisi"};
inline constexpr StringKey Yildizlar{"yildizlar"};
inline constexpr StringKey SuankiSecilenLevel{"suankiSecilenLevel"};
inline constexpr IntKey Bolum{"Bolum"};
inline constexpr IntKey Kacincilevel{"kacincilevel"};
inline constexpr FloatKey CheckPointPositionX{"checkPointPositionX"};
inline constexpr FloatKey CheckPointPositionY{"checkPointPositionY"};

// Advertising counters.
inline constexpr IntKey ReklamKayit{"ReklamKayit"};
/// Reads 1 when absent: the reward fire button works on a fresh install.
inline constexpr IntKey ReklamSay{"ReklamSay_KayitDosyasi", 1};
inline constexpr IntKey KalkanTiklamaKayit{"KalkanTiklamaKayit"};
inline constexpr IntKey ReklamSayaci{"ReklamSayaci"};
/// Rewards earned and recorded but not yet paid; a run killed in between pays them at the next start.
inline constexpr IntKey OdulBekleyenAltin{"OdulBekleyen_Altin"};
inline constexpr IntKey OdulBekleyenKursun{"OdulBekleyen_Kursun"};

// Skins and characters.
inline constexpr StringKey PlayerSelected{"PlayerSelected"};
inline constexpr IntKey Alindi{"Alindi"};
inline constexpr IntKey AlindiKarakter{"AlindiKarakter"};
inline constexpr IntKey AlindiBlue{"AlindiBlue"};
inline constexpr IntKey AlindiKarakterBlue{"AlindiKarakterBlue"};
inline constexpr IntKey AlindiCan{"AlindiCan"};
inline constexpr IntKey AlindiKarakterCan{"AlindiKarakterCan"};
inline constexpr IntKey PlayerID{"PlayerID"};

// Settings and profile: the switches are 0 for on, 1 for off.
inline constexpr IntKey SesDurum{"sesDurum"};
inline constexpr IntKey IcsesDurum{"IcsesDurum"};
inline constexpr StringKey NickName{"NickName_KayitDosyasi"};
inline constexpr IntKey KullaniciPanel{"KullaniciPanel_KayitDosyasi"};

// Dhikr counter.
inline constexpr IntKey ESToplam{"ESToplam_KayitDosyasi"};
inline constexpr IntKey LAToplam{"LAToplam_KayitDosyasi"};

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
