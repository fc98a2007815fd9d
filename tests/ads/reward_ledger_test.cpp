// A reward earned is paid once: never lost to a kill, never paid twice.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <nlohmann/json.hpp>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <map>

#include "ads/odul_defteri.h"
#include "core/running_totals.h"
#include "core/save_keys.h"
#include "platform/store/store.h"
#include "tests/app/run_game.h"
#include "tests/support/harness.h"
#include "tests/support/store_file.h"

namespace {

using pz::test::Harness;

TEST(RewardLedger, PaysAndClearsTheRecordTogether) {
    Harness h;
    keys::AltinToplam.set(7);
    EXPECT_EQ(reward_ledger::pay(reward_ledger::Kind::Altin, 20), 27);
    EXPECT_EQ(reward_ledger::pay(reward_ledger::Kind::Kursun, 5), 5);
    auto kv = pz::test::readStoreFile(h.storePath());
    EXPECT_EQ(kv["AltinToplam_KayitDosyasi"], "27");
    EXPECT_EQ(kv["NinjakursunToplam_KayitDosyasi"], "5");
    EXPECT_EQ(kv.count("OdulBekleyen_Altin"), 0u);
    EXPECT_EQ(kv.count("OdulBekleyen_Kursun"), 0u);
}

TEST(RewardLedger, ARecordLeftByAKilledRunIsPaidOnceAtTheNextStart) {
    Harness h;
    keys::AltinToplam.set(7);
    keys::OdulBekleyenAltin.set(20);  // what a kill right after the record leaves
    keys::OdulBekleyenKursun.set(5);
    h.restartApp();
    EXPECT_EQ(keys::AltinToplam.get(), 27);
    EXPECT_EQ(keys::NinjakursunToplam.get(), 5);
    EXPECT_FALSE(keys::OdulBekleyenAltin.exists());
    h.restartApp();
    EXPECT_EQ(keys::AltinToplam.get(), 27);
    EXPECT_TRUE(h.logged("reward ledger: paid 20 gold left pending by the last run"));
}

// A total at the top of int stays there: a reward never wraps it negative.
TEST(RewardLedger, TotalsStopAtTheLargestInt) {
    Harness h;
    const int top = std::numeric_limits<int>::max();
    struct Case {
        reward_ledger::Kind tur;
        const keys::IntKey& total;
        int start, reward;
    };
    const Case cases[] = {
        {reward_ledger::Kind::Altin, keys::AltinToplam, 2147483640, 20},
        {reward_ledger::Kind::Altin, keys::AltinToplam, top, 20},
        {reward_ledger::Kind::Kursun, keys::NinjakursunToplam, top - 1, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.start) + " + " + std::to_string(c.reward));
        c.total.set(c.start);
        EXPECT_EQ(reward_ledger::pay(c.tur, c.reward), top);
        EXPECT_EQ(pz::test::readStoreFile(h.storePath())[std::string(c.total.name)], "2147483647");
    }
    // A pending record left at the top by a killed run is paid without wrapping, too.
    keys::AltinToplam.set(10);
    keys::OdulBekleyenAltin.set(top);
    EXPECT_EQ(keys::OdulBekleyenAltin.add(20), top);
    h.restartApp();
    EXPECT_EQ(keys::AltinToplam.get(), top);
    EXPECT_EQ(saturatingAdd(-2147483640, -20), std::numeric_limits<int>::min());
}

TEST(RewardLedger, StoreChangesTogetherLandTogether) {
    Harness h;
    pz::Store& s = h.store();
    s.setInt("a", 1);
    ASSERT_TRUE(s.apply({{"a", std::nullopt}, {"b", 2}, {"c", std::string("x")}}));
    auto kv = pz::test::readStoreFile(h.storePath());
    EXPECT_EQ(kv.count("a"), 0u);
    EXPECT_EQ(kv["b"], "2");
    EXPECT_EQ(kv["c"], "x");
    EXPECT_FALSE(s.hasKey("a"));
    EXPECT_EQ(s.getInt("b"), 2);
}

// The real game, killed right after the earned event on a flying level's game-over panel.
TEST(RewardLedger, KillRightAfterTheEarnedEventThenRestartPaysExactlyOnce) {
    pz::test::TempDir dir;
    std::string store = dir.path + "/save.db", settings = dir.path + "/settings.json", script = dir.path + "/in.txt";
    std::ofstream(settings) << R"({"adFillDelay": 0.2, "adRewardSeconds": 0.5})";
    std::ofstream(script) << "6.00 click Canvas/GameOverPanel/OdulAltin\n";
    std::string common = "--headless --scene 1 --store " + store + " --settings " + settings;

    setenv("PZ_FAULT_POINT", "reward-recorded", 1);
    auto killed = pz::test::runGame(common + " --input " + script + " --seconds 9");
    unsetenv("PZ_FAULT_POINT");
    EXPECT_EQ(killed.status, 128 + SIGKILL) << killed.out;  // killed at the point, not an exit
    auto kv = pz::test::readStoreFile(store);
    EXPECT_EQ(kv["OdulBekleyen_Altin"], "20");
    EXPECT_EQ(kv.count("AltinToplam_KayitDosyasi") ? kv["AltinToplam_KayitDosyasi"] : "0", "0");

    for (int run = 0; run < 2; ++run) {
        auto r = pz::test::runGame(common + " --seconds 1");
        EXPECT_EQ(r.status, 0) << r.out;
        kv = pz::test::readStoreFile(store);
        EXPECT_EQ(kv["AltinToplam_KayitDosyasi"], "20") << "run " << run;
        EXPECT_EQ(kv.count("OdulBekleyen_Altin"), 0u);
    }
}

// A player on a flying level's game-over panel watches the video for gold: the HUD and the save
// file both show 20 more.
TEST(LevelGoldReward, GameOverPanelVideoAddsTwentyOnTheHudAndInTheSaveFile) {
    pz::test::TempDir dir;
    std::string store = dir.path + "/save.db", settings = dir.path + "/settings.json", script = dir.path + "/in.txt",
                dump = dir.path + "/dump.json";
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(store.c_str(), &db), SQLITE_OK);
        sqlite3_exec(db,
                     "CREATE TABLE kv(key TEXT PRIMARY KEY, type INTEGER, value);"
                     "INSERT INTO kv VALUES('AltinToplam_KayitDosyasi', 0, 15);",
                     nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    std::ofstream(settings) << R"({"adFillDelay": 0.2, "adRewardSeconds": 0.5})";
    std::ofstream(script) << "6.00 click Canvas/GameOverPanel/OdulAltin\n7.50 key escape down\n7.60 key escape up\n";
    auto r = pz::test::runGame("--headless --scene 1 --store " + store + " --settings " + settings + " --input " +
                               script + " --seconds 9 --dump-scene " + dump);
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(pz::test::readStoreFile(store)["AltinToplam_KayitDosyasi"], "35");
    // The HUD's gold label as the game left it.
    std::string hud;
    nlohmann::json scene = nlohmann::json::parse(std::ifstream(dump));
    for (const auto& e : scene["entities"])
        if (e["path"] == "Canvas/Hud/AltinText")
            for (const auto& c : e["components"])
                if (c["type"] == "Text") hud = c["fields"]["text"];
    EXPECT_EQ(hud, "35");
}

}  // namespace
