// GEZI's level time and death as the real binary plays them, read from the scene dump and the
// save file: the time stays 233, a death reloads the level at its beginning, and the
// checkpoint assist (the pause panel's switch, settings.json or PZ_CHECKPOINT_RESTART) starts
// it at the last checkpoint instead, with the same stored keys and death count.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/app/run_game.h"
#include "tests/support/harness.h"
#include "tests/support/scene_dump.h"
#include "tests/support/store_file.h"

namespace pz::test {
namespace {

using nlohmann::json;

struct Assists : ::testing::Test {
    TempDir tmp;
    int runs = 0;

    /// GEZI for `seconds` with the data folder's `script` (empty: none), on the save file
    /// `store` (empty: a fresh one), with PZ_CHECKPOINT_RESTART=1 when `assist`. Returns the dump.
    json gezi(const std::string& script, float seconds, bool assist = false, std::string store = "") {
        if (store.empty()) store = tmp.path + "/save" + std::to_string(runs) + ".db";
        lastStore = store;
        std::string dump = tmp.path + "/dump" + std::to_string(runs++) + ".json";
        std::string input = script.empty() ? "" : " --input " PZ_TEST_DIR "/data/" + script;
        if (assist)
            setenv("PZ_CHECKPOINT_RESTART", "1", 1);
        else
            unsetenv("PZ_CHECKPOINT_RESTART");
        RunResult r = runGame("--headless --scene GEZI" + input + " --store " + store + " --seconds " +
                              std::to_string(seconds) + " --dump-scene " + dump);
        unsetenv("PZ_CHECKPOINT_RESTART");
        EXPECT_EQ(r.status, 0) << r.out;
        std::ifstream f(dump);
        return json::parse(f, nullptr, false);
    }
    std::string lastStore;
};

float x(const json& e) { return e["position"][0].get<float>(); }

TEST_F(Assists, TheLevelTimeShows233AndIsStill233After300SecondsWithTheHeroAlive) {
    for (bool assist : {false, true}) {
        SCOPED_TRACE(assist ? "assist on" : "assist off");
        json d = gezi("", 300, assist);
        json repawn = dumpFields(dumpEntity(d, "Ninja"), "PlayerRepawn");
        EXPECT_EQ(repawn["zaman"], 233);
        EXPECT_FALSE(repawn["oldu"]) << "alive";
        EXPECT_EQ(dumpFields(dumpEntity(d, "Canvas/Hud/ZamanText"), "Text")["text"], "233");
    }
}

TEST_F(Assists, ADeathPastACheckpointReloadsAtTheStartUnlessTheAssistIsOn) {
    float start = x(dumpEntity(gezi("", 0.2f), "Ninja"));
    // gezi_drown.txt walks past the checkpoint at x 20.75 and drowns; the reload comes 2 s
    // later, a little before 19.5 s, and the script keeps walking right.
    struct Case {
        bool assist;
        float at;
    };
    for (Case c : {Case{false, start}, Case{true, 20.75f}}) {
        SCOPED_TRACE(c.assist ? "assist on" : "assist off");
        json d = gezi("gezi_drown.txt", 19.5f, c.assist);
        const json& hero = dumpEntity(d, "Ninja");
        EXPECT_FALSE(dumpFields(hero, "PlayerRepawn")["oldu"]) << "the reloaded level's hero";
        EXPECT_NEAR(x(hero), c.at, 0.9f);
        // The same stored keys and the same death count either way.
        EXPECT_EQ(readStoreFileInt(lastStore, "ReklamKayit"), 1);
        auto kept = readStoreFile(lastStore);
        EXPECT_NEAR(std::stof(kept["checkPointPositionX"]), 20.75f, 0.01f);
    }
}

TEST_F(Assists, ThePauseSwitchTurnsTheCheckpointAssistOnAndTheSaveFileKeepsIt) {
    const std::string base = "Canvas/OptionsPanel/KontrolNoktasi/";
    std::string script = tmp.path + "/switch.txt";
    std::ofstream(script) << "0.50 key escape\n1.00 click " << base << "Acik\n";
    std::string store = tmp.path + "/kept.db";
    RunResult r = runGame("--headless --scene GEZI --input " + script + " --store " + store +
                          " --seconds 1.3 --dump-scene " + tmp.path + "/switched.json");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(readStoreFileInt(store, "checkpointRestart"), 1);
    // The next runs on the same save file: the switch shows the assist on, and a death past the
    // checkpoint starts there.
    std::ofstream(script) << "0.50 key escape\n";
    r = runGame("--headless --scene GEZI --input " + script + " --store " + store + " --seconds 1 --dump-scene " +
                tmp.path + "/again.json");
    ASSERT_EQ(r.status, 0) << r.out;
    std::ifstream f(tmp.path + "/again.json");
    json again = json::parse(f, nullptr, false);
    EXPECT_TRUE(dumpEntity(again, base + "Kapali")["active"]) << "shows On";
    EXPECT_FALSE(dumpEntity(again, base + "Acik")["active"]);
    json d = gezi("gezi_drown.txt", 19.5f, false, store);
    EXPECT_NEAR(x(dumpEntity(d, "Ninja")), 20.75f, 0.9f);
    // And off again.
    std::ofstream(script) << "0.50 key escape\n1.00 click " << base << "Kapali\n";
    r = runGame("--headless --scene GEZI --input " + script + " --store " + store + " --seconds 1.3");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(readStoreFileInt(store, "checkpointRestart"), 0);
}

TEST_F(Assists, NoShippedSceneCountsTheLevelTimeDown) {
    // PlayerRepawn's count-down is a choice a scene may make; none that ships makes it.
    int repawns = 0;
    for (const char* dir : {"scenes", "templates"})
        for (const auto& f : std::filesystem::directory_iterator(std::string(PZ_ASSETS_DIR) + "/" + dir)) {
            std::ifstream in(f.path());
            std::string text((std::istreambuf_iterator<char>(in)), {});
            if (text.find("\"PlayerRepawn\"") == std::string::npos) continue;
            ++repawns;
            EXPECT_EQ(text.find("zamanSayiyor"), std::string::npos) << f.path();
        }
    EXPECT_GE(repawns, 2) << "GEZI and the platform hero's template";
}

}  // namespace
}  // namespace pz::test
