// The shops as a player meets them, replayed by the real binary from recorded input scripts:
// walk into the skin door of "Market" and buy "Ali", then fly level "1" dressed as him; buy
// the rifle in "ShopAlex" from level "1" and carry it back there. The save is read with SQLite.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>

#include "platform/store/store.h"
#include "tests/app/run_game.h"
#include "tests/support/harness.h"

namespace pz::test {
namespace {

std::map<std::string, std::string> readStore(const std::string& path) {
    std::map<std::string, std::string> kv;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) return kv;
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT key, value FROM kv", -1, &st, nullptr);
    while (st && sqlite3_step(st) == SQLITE_ROW)
        kv[reinterpret_cast<const char*>(sqlite3_column_text(st, 0))] =
            reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
    sqlite3_finalize(st);
    sqlite3_close(db);
    return kv;
}

void seed(const std::string& path, const std::map<std::string, int>& values) {
    Store::Options o;
    o.path = path;
    auto s = Store::open(o);
    ASSERT_TRUE(s);
    for (auto& [k, v] : values) ASSERT_TRUE(s->setInt(k, v));
}

nlohmann::json entity(const nlohmann::json& dump, const std::string& path) {
    for (auto& e : dump["entities"])
        if (e["path"] == path) return e;
    ADD_FAILURE() << "no " << path << " in the dump";
    return {};
}

nlohmann::json fields(const nlohmann::json& e, const std::string& type) {
    for (auto& c : e["components"])
        if (c["type"] == type) return c["fields"];
    ADD_FAILURE() << "no " << type;
    return {};
}

struct Replay : ::testing::Test {
    TempDir tmp;
    std::string store = tmp.path + "/save.db", dump = tmp.path + "/dump.json";

    nlohmann::json run(const std::string& scene, const std::string& script, float seconds) {
        RunResult r = runGame("--headless --scene " + scene + " --input " PZ_TEST_DIR "/data/" + script +
                              " --store " + store + " --seconds " + std::to_string(seconds) + " --dump-scene " + dump);
        EXPECT_EQ(r.status, 0) << r.out;
        std::ifstream f(dump);
        return nlohmann::json::parse(f);
    }
};

TEST_F(Replay, WalkingIntoTheSkinDoorBuysAliAndLevelOneFliesHim) {
    seed(store, {{"AltinToplam_KayitDosyasi", 300}, {"FruitToplam_KayitDosyasi", 15}});
    nlohmann::json d = run("Market", "buy_ali.txt", 7.5f);
    EXPECT_EQ(d["scene"], "1");
    nlohmann::json hero = entity(d, "Ninja");
    EXPECT_EQ(fields(hero, "Animator")["controller"], "anim/fly_ali.json");
    EXPECT_EQ(fields(hero, "SpriteRenderer")["sprite"].get<std::string>().rfind("sprites/hero/ali_fly_", 0), 0u);

    auto kv = readStore(store);
    EXPECT_EQ(kv["AltinToplam_KayitDosyasi"], "0");
    EXPECT_EQ(kv["FruitToplam_KayitDosyasi"], "0");
    EXPECT_EQ(kv["PlayerSelected"], "Ali");
    EXPECT_EQ(kv["Alindi"], "1");
    EXPECT_EQ(kv["AlindiKarakter"], "1");
    EXPECT_EQ(kv["AlindiKarakterBlue"], "0");
}

TEST_F(Replay, TheSameWalkWithTooLittleGoldBuysNothing) {
    seed(store, {{"AltinToplam_KayitDosyasi", 299}, {"FruitToplam_KayitDosyasi", 15}});
    nlohmann::json d = run("Market", "buy_ali.txt", 7.5f);
    EXPECT_EQ(fields(entity(d, "Ninja"), "Animator")["controller"], "anim/fly_ninja.json");
    auto kv = readStore(store);
    EXPECT_EQ(kv["AltinToplam_KayitDosyasi"], "299");
    EXPECT_EQ(kv.count("PlayerSelected"), 0u);
}

TEST_F(Replay, FiveMoneyBuyTheRifleAndLevelOneShowsIt) {
    seed(store, {{"MoneyAmount", 5}});
    nlohmann::json d = run("1", "buy_rifle.txt", 2.5f);
    EXPECT_EQ(d["scene"], "1");
    EXPECT_EQ(entity(d, "Ninja/Rifle")["active"], true);
    auto kv = readStore(store);
    EXPECT_EQ(kv["IsRifleSold"], "1");
    EXPECT_EQ(kv["MoneyAmount"], "0");
}

}  // namespace
}  // namespace pz::test
