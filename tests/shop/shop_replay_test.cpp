// The shops as a player meets them, replayed by the real binary from recorded input scripts:
// walk into the skin door of "Market" and buy "Ali", then fly level "1" dressed as him; buy
// the rifle in "ShopAlex" from level "1" and carry it back there. The save is read with SQLite.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>

#include "platform/store/store.h"
#include "tests/app/run_game.h"
#include "tests/support/harness.h"
#include "tests/support/store_file.h"

namespace pz::test {
namespace {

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
        RunResult r = runGame("--headless --scene " + scene + " --input " PZ_TEST_DIR "/data/" + script + " --store " +
                              store + " --seconds " + std::to_string(seconds) + " --dump-scene " + dump);
        EXPECT_EQ(r.status, 0) << r.out;
        std::ifstream f(dump);
        return nlohmann::json::parse(f);
    }
};

TEST_F(Replay, WalkingIntoTheSkinDoorBuysAliAndLevelOneFliesHim) {
    seed(store, {{"AltinToplam_KayitDosyasi", 300}, {"FruitToplam_KayitDosyasi", 15}});
    nlohmann::json d = run("Market", "buy_ali.txt", 4.5f);
    EXPECT_EQ(d["scene"], "1");
    nlohmann::json hero = entity(d, "Ninja");
    EXPECT_EQ(fields(hero, "Animator")["controller"], "anim/fly_ali.json");
    EXPECT_EQ(fields(hero, "SpriteRenderer")["sprite"].get<std::string>().rfind("sprites/hero/ali_fly_", 0), 0u);

    auto kv = pz::test::readStoreFile(store);
    EXPECT_EQ(kv["AltinToplam_KayitDosyasi"], "0");
    EXPECT_EQ(kv["FruitToplam_KayitDosyasi"], "0");
    EXPECT_EQ(kv["PlayerSelected"], "Ali");
    EXPECT_EQ(kv["Alindi"], "1");
    EXPECT_EQ(kv["AlindiKarakter"], "1");
    EXPECT_EQ(kv["AlindiKarakterBlue"], "0");
}

TEST_F(Replay, TheSameWalkWithTooLittleGoldBuysNothing) {
    seed(store, {{"AltinToplam_KayitDosyasi", 299}, {"FruitToplam_KayitDosyasi", 15}});
    nlohmann::json d = run("Market", "buy_ali.txt", 4.5f);
    EXPECT_EQ(fields(entity(d, "Ninja"), "Animator")["controller"], "anim/fly_ninja.json");
    auto kv = pz::test::readStoreFile(store);
    EXPECT_EQ(kv["AltinToplam_KayitDosyasi"], "299");
    EXPECT_EQ(kv.count("PlayerSelected"), 0u);
}

TEST_F(Replay, FiveMoneyBuyTheRifleAndLevelOneShowsIt) {
    seed(store, {{"MoneyAmount", 5}});
    nlohmann::json d = run("1", "buy_rifle.txt", 2.5f);
    EXPECT_EQ(d["scene"], "1");
    EXPECT_EQ(entity(d, "Ninja/Rifle")["active"], true);
    auto kv = pz::test::readStoreFile(store);
    EXPECT_EQ(kv["IsRifleSold"], "1");
    EXPECT_EQ(kv["MoneyAmount"], "0");
}

TEST_F(Replay, CatalogueGiftBuysACharacterAndTheFreeOneIsChosenAgain) {
    nlohmann::json d = run("Menu", "buy_character.txt", 1.0f);
    auto kv = pz::test::readStoreFile(store);
    EXPECT_EQ(kv["Coin"], "750");  // 1000 from the gift, 250 for character 2
    EXPECT_EQ(kv["KarakterAlindi2"], "1");
    EXPECT_EQ(kv["PlayerID"], "0");
    EXPECT_EQ(fields(entity(d, "Canvas/Karakterler/0/Durum"), "Text")["text"], "Seçildi");
    EXPECT_EQ(fields(entity(d, "Canvas/Karakterler/2/Durum"), "Text")["text"], "Seç");
}

// The shop screens and every skin on both heroes, kept under build/shots/shop for review.
TEST_F(Replay, ScreenshotsOfTheShopsAndEverySkin) {
    std::string dir = PZ_BINARY_DIR "/shots/shop";
    std::filesystem::create_directories(dir);
    struct Shot {
        std::string name, scene, skin, script;
        float at;
    };
    std::vector<Shot> shots = {{"market_door_panel", "Market", "", "walk_to_skin_door.txt", 6.2f},
                               {"menu", "Menu", "", "", 0.5f},
                               {"shopalex", "ShopAlex", "", "", 0.5f}};
    for (const char* skin : {"Ninja", "Ali", "MaskMan", "Can"}) {
        shots.push_back({std::string("flying_") + skin, "1", skin, "", 0.5f});
        shots.push_back({std::string("platform_") + skin, "GEZI", skin, "", 0.8f});
    }
    for (const Shot& s : shots) {
        SCOPED_TRACE(s.name);
        std::filesystem::remove(store);
        if (!s.skin.empty()) {
            Store::Options o;
            o.path = store;
            Store::open(o)->setString("PlayerSelected", s.skin);
        }
        std::string png = dir + "/" + s.name + ".png";
        std::string input = s.script.empty() ? "" : " --input " PZ_TEST_DIR "/data/" + s.script;
        RunResult r = runGame("--headless --scene " + s.scene + input + " --store " + store + " --seconds " +
                              std::to_string(s.at + 0.2f) + " --screenshot " + png + " --at " + std::to_string(s.at) +
                              " --dump-scene " + dump);
        ASSERT_EQ(r.status, 0) << r.out;
        EXPECT_GT(std::filesystem::file_size(png), 10000u);
        std::ifstream f(dump);
        nlohmann::json d = nlohmann::json::parse(f);
        if (!s.skin.empty()) {
            std::string kind = s.scene == "1" ? "fly_" : "hero_";
            std::string lower = s.skin == "MaskMan" ? "maskman"
                                : s.skin == "Ali"   ? "ali"
                                : s.skin == "Can"   ? "can"
                                                    : "ninja";
            EXPECT_EQ(fields(entity(d, "Ninja"), "Animator")["controller"], "anim/" + kind + lower + ".json");
        }
        if (s.name == "market_door_panel") {
            EXPECT_EQ(entity(d, "Canvas/SkinPanel")["active"], true);
        }
    }
}

}  // namespace
}  // namespace pz::test
