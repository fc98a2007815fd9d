// The local game-services leaderboard: the deferred initialisation event, best scores in
// their own file, and recovery from a broken file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/engine/log.h"
#include "platform/services/game_services.h"

namespace pz::test {
namespace {
namespace fs = std::filesystem;

const std::map<std::string, std::string> kBoards = {{"highScore", "CgkI_high"}, {"LevelCompletion", "CgkI_levels"}};

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class GameServicesTest : public ::testing::Test {
  protected:
    fs::path dir;
    std::string file;
    Engine engine;

    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("pz_services_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        file = (dir / "game_services.json").string();
        Log::setQuiet(true);
        Log::clear();
    }
    void TearDown() override { fs::remove_all(dir); }
};

// Subscribes and initialises before its first frame, and unsubscribes on the event.
struct ScoreLike : Component {
    GameServices* gs = nullptr;
    int got = 0;
    long gotInFrame = -1;
    int id = 0;
    void onStart() override {
        id = gs->onInitializationComplete(
            [this] {
                ++got;
                gotInFrame = Engine::get().frameIndex();
                gs->removeInitializationComplete(id);
            },
            entityRef());
        gs->initialize({.cloudSaving = false, .autoSignIn = true, .autoCloudLoad = true});
    }
};

TEST_F(GameServicesTest, InitialisationCompletesOneFrameLaterFromTheLoop) {
    GameServices gs(engine, file, kBoards);
    ASSERT_EQ(GameServices::current(), &gs);
    Entity& e = engine.createEntity("Score");
    auto& s = e.addComponent<ScoreLike>();
    s.gs = &gs;
    engine.awaken(e);

    engine.frame(0.02f);  // onStart initialises
    EXPECT_EQ(s.got, 0);
    EXPECT_FALSE(gs.initialized());
    engine.frame(0.02f);
    EXPECT_EQ(s.got, 1);
    EXPECT_EQ(s.gotInFrame, 2);
    EXPECT_TRUE(gs.initialized());
    EXPECT_FALSE(gs.config().cloudSaving);
    EXPECT_TRUE(gs.config().autoSignIn);
    EXPECT_TRUE(gs.config().autoCloudLoad);

    // It unsubscribed itself: a later initialisation does not reach it.
    gs.initialize({});
    engine.frame(0.02f);
    EXPECT_EQ(s.got, 1);
}

TEST_F(GameServicesTest, AHandlerOfADestroyedEntityIsSkipped) {
    GameServices gs(engine, file, kBoards);
    Entity& e = engine.createEntity("Score");
    engine.awaken(e);
    int calls = 0, kept = 0;
    gs.onInitializationComplete([&] { ++calls; }, e.ref());
    gs.onInitializationComplete([&] { ++kept; });
    gs.initialize({});
    engine.destroyImmediate(e);  // the scene was left before the event came
    engine.frame(0.02f);
    engine.frame(0.02f);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(kept, 1);
}

TEST_F(GameServicesTest, KeepsTheBestScorePerBoardAcrossReopen) {
    {
        GameServices gs(engine, file, kBoards);
        for (long score : {5L, 3L, 9L, 9L}) gs.submitScore("LevelCompletion", score);
        gs.submitScore("highScore", 40);
        EXPECT_EQ(gs.bestScore("LevelCompletion"), 9);
        EXPECT_EQ(gs.bestScore("highScore"), 40);
    }
    EXPECT_TRUE(Log::contains("game services: submit LevelCompletion 5"));
    EXPECT_TRUE(Log::contains("game services: submit LevelCompletion 3"));
    EXPECT_EQ(std::count(Log::lines().begin(), Log::lines().end(), "game services: submit LevelCompletion 9"), 2);
    EXPECT_FALSE(fs::exists(file + ".tmp"));
    auto doc = nlohmann::json::parse(readFile(file));
    EXPECT_EQ(doc["version"], 1);
    EXPECT_EQ(doc["boards"]["LevelCompletion"], 9);

    GameServices reopened(engine, file, kBoards);
    EXPECT_EQ(reopened.bestScore("LevelCompletion"), 9);
    EXPECT_EQ(reopened.bestScore("highScore"), 40);
}

TEST_F(GameServicesTest, AnUnknownBoardIsLoggedAndIgnored) {
    GameServices gs(engine, file, kBoards);
    gs.submitScore("levelcompletion", 7);  // names are exact
    EXPECT_TRUE(Log::contains("game services: unknown leaderboard \"levelcompletion\", score 7 ignored"));
    EXPECT_FALSE(Log::contains("game services: submit"));
    EXPECT_EQ(gs.bestScore("levelcompletion"), std::nullopt);
    EXPECT_FALSE(fs::exists(file));
}

TEST_F(GameServicesTest, ABrokenFileIsSetAsideAndScoresStartEmpty) {
    const std::pair<const char*, const char*> cases[] = {
        {"", "not JSON"},
        {"{\"version\": 1, \"boards\": {\"LevelCompletion\": 4", "not JSON"},
        {"[1, 2]", "expected version 1"},
        {"{\"version\": 2, \"boards\": {}}", "expected version 1"},
        {"{\"version\": 1}", "no \"boards\" object"},
        {"{\"version\": 1, \"boards\": {\"LevelCompletion\": \"12\"}}", "is not an integer"},
    };
    for (auto [content, reason] : cases) {
        fs::remove_all(dir);
        fs::create_directories(dir);
        Log::clear();
        std::ofstream(file, std::ios::binary) << content;
        GameServices gs(engine, file, kBoards);
        EXPECT_EQ(gs.bestScore("LevelCompletion"), std::nullopt) << content;
        EXPECT_TRUE(Log::contains("is broken")) << content;
        EXPECT_TRUE(Log::contains(reason)) << content;
        ASSERT_TRUE(fs::exists(file + ".broken")) << content;
        EXPECT_EQ(readFile(file + ".broken"), content);  // kept as it was, for a look
        gs.submitScore("LevelCompletion", 2);
        EXPECT_EQ(GameServices(engine, file, kBoards).bestScore("LevelCompletion"), 2) << content;
    }
    // A second broken file does not replace the first one set aside.
    std::ofstream(file, std::ios::binary) << "garbage";
    GameServices again(engine, file, kBoards);
    EXPECT_TRUE(fs::exists(file + ".broken.2"));
    EXPECT_EQ(readFile(file + ".broken.2"), "garbage");
}

}  // namespace
}  // namespace pz::test
