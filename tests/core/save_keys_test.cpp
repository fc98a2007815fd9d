// The save key table, the running totals and the level progress helpers on a real store.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <set>
#include <string>

#include "core/running_totals.h"
#include "core/save_keys.h"
#include "platform/store/prefs.h"
#include "tests/support/harness.h"

using pz::test::Harness;

TEST(SaveKeys, FreshStoreReadsEveryDefault) {
    Harness h;
    for (const keys::KeyInfo& k : keys::all()) {
        SCOPED_TRACE(std::string(k.name));
        EXPECT_FALSE(pz::Prefs::hasKey(k.name));
        switch (k.type) {
        case keys::KeyType::Int:
            EXPECT_EQ((keys::IntKey{k.name, k.intDefault}.get()), k.intDefault);
            break;
        case keys::KeyType::Float:
            EXPECT_EQ((keys::FloatKey{k.name, k.floatDefault}.get()), k.floatDefault);
            break;
        case keys::KeyType::String:
            EXPECT_EQ(keys::StringKey{k.name}.get(), "");
            break;
        }
    }
    // The switches read "on", the reward counter 1, the totals 0.
    EXPECT_EQ(keys::SesDurum.get(), 0);
    EXPECT_EQ(keys::IcsesDurum.get(), 0);
    EXPECT_EQ(keys::ReklamSay.get(), 1);
    EXPECT_EQ(keys::AltinToplam.get(), 0);
    EXPECT_EQ(keys::PlayerSelected.get(), "");
    EXPECT_EQ(NinjaTotals::altin, 0);
    EXPECT_EQ(NinjaTotals::fruit, 0);
    EXPECT_EQ(NinjaTotals::LevelBitirme, 0);
}

TEST(SaveKeys, EveryKeyNamedOnce) {
    std::set<std::string_view> seen;
    for (const keys::KeyInfo& k : keys::all()) EXPECT_TRUE(seen.insert(k.name).second) << k.name;
    EXPECT_TRUE(seen.count("ReklamSay_KayitDosyasi"));
    EXPECT_TRUE(seen.count("score"));
}

TEST(SaveKeys, NoKeyConstantLivesOutsideTheOneList) {
    // A constant written straight into a header would work but be missing from keys::all().
    namespace fs = std::filesystem;
    const std::regex constant(R"(constexpr\s+(keys::)?(Int|Float|String)Key\s+\w+\s*\{)");
    const fs::path root = fs::path(PZ_TEST_DIR) / ".." / "..";
    int files = 0;
    for (const char* dir :
         {"core", "hero", "flying", "world", "progress", "shop", "ads", "faith", "language", "social"}) {
        if (!fs::is_directory(root / dir)) continue;
        for (const auto& f : fs::recursive_directory_iterator(root / dir)) {
            if (f.path().extension() != ".h" && f.path().extension() != ".cpp") continue;
            ++files;
            std::ifstream in(f.path());
            std::string line;
            for (int n = 1; std::getline(in, line); ++n)
                EXPECT_FALSE(std::regex_search(line, constant))
                    << f.path().lexically_relative(root).string() << ":" << n << ": put the key in core/save_keys.inc";
        }
    }
    EXPECT_GT(files, 10);
}

TEST(SaveKeys, AddWritesFromTheStoredValue) {
    Harness h;
    keys::AltinToplam.set(35);
    EXPECT_EQ(keys::AltinToplam.add(20), 55);
    EXPECT_EQ(h.store().getInt("AltinToplam_KayitDosyasi", -1), 55);
}

TEST(RunningTotals, EraseAllLeavesThemUntilAppRestart) {
    Harness h;
    NinjaTotals::altin = 30;
    NinjaTotals::fruit = 4;
    NinjaTotals::LevelBitirme = 2;
    keys::AltinToplam.set(30);
    keys::ReklamSay.set(1);
    pz::Prefs::deleteAll();
    EXPECT_EQ(NinjaTotals::altin, 30);
    EXPECT_EQ(NinjaTotals::fruit, 4);
    EXPECT_EQ(NinjaTotals::LevelBitirme, 2);
    EXPECT_EQ(keys::AltinToplam.get(), 0);
    EXPECT_FALSE(keys::ReklamSay.exists());
    EXPECT_EQ(keys::ReklamSay.get(), 1);  // absent again, so it reads 1

    h.restartApp();
    EXPECT_EQ(NinjaTotals::altin, 0);
    EXPECT_EQ(NinjaTotals::fruit, 0);
    EXPECT_EQ(NinjaTotals::LevelBitirme, 0);
}

TEST(LevelProgress, SceneNamesAndNextKeys) {
    struct Case {
        const char* scene;
        std::optional<int> number;
        std::optional<std::string> next;
    };
    const Case cases[] = {
        {"1", 1, "2"},           {"9", 9, "10"},
        {"21", 21, "22"},        {"09", 9, "10"},
        {"GEZI", {}, {}},        {"", {}, {}},
        {"-1", {}, {}},          {"1a", {}, {}},
        {" 3", {}, {}},          {"2147483647", 2147483647, {}},
        {"99999999999", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        EXPECT_EQ(keys::levelNumber(c.scene), c.number);
        EXPECT_EQ(keys::nextLevelKey(c.scene), c.next);
    }
    EXPECT_EQ(keys::levelSceneName(7), "7");
}

TEST(LevelProgress, UnlockAndStarsNeverLower) {
    Harness h;
    keys::unlockLevel("2");
    EXPECT_EQ(keys::levelProgress("2"), 1);
    pz::Prefs::setInt("3", 4);
    keys::unlockLevel("3");
    EXPECT_EQ(keys::levelProgress("3"), 4);  // a finished level stays finished

    EXPECT_EQ(keys::raiseLevelProgress("1", keys::starValueForFruits(2)), 3);
    EXPECT_EQ(keys::raiseLevelProgress("1", keys::starValueForFruits(1)), 3);  // a worse run
    EXPECT_EQ(keys::raiseLevelProgress("1", keys::starValueForFruits(0)), 3);
    EXPECT_EQ(keys::raiseLevelProgress("1", keys::starValueForFruits(5)), 4);
    EXPECT_EQ(h.store().getInt("1", -1), 4);

    const int stars[][2] = {{0, 0}, {1, 2}, {2, 3}, {3, 4}, {10, 4}, {-1, 0}};
    for (auto& s : stars) EXPECT_EQ(keys::starValueForFruits(s[0]), s[1]) << s[0];
}
