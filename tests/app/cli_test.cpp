// The game binary's command line: headless determinism, the scene dump, the presentation demo.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <stdexcept>

#include "platform/scene/registry.h"
#include "tests/app/run_game.h"
#include "tests/support/asset_mirror.h"
#include "tests/support/harness.h"

namespace fs = std::filesystem;

namespace pz::test {
namespace {

std::string writeFile(const std::string& dir, const std::string& name, const std::string& text) {
    std::string path = dir + "/" + name;
    std::ofstream(path) << text;
    return path;
}

TEST(Cli, HeadlessRunsReplayExactlyAndDifferWithSeedOrInput) {
    TempDir tmp;
    std::string flaps = writeFile(tmp.path, "flaps.txt", "4.20 tap\n4.60 tap\n5.00 key space\n5.40 tap\n5.80 tap\n");
    std::string other = writeFile(tmp.path, "other.txt", "4.30 tap\n4.90 tap\n");
    auto run = [&](int seed, const std::string& script, const char* store) {
        fs::remove(tmp.path + "/" + store);
        RunResult r = runGame("--headless --scene 1 --frames 600 --seed " + std::to_string(seed) + " --input " +
                              script + " --store " + tmp.path + "/" + store);
        EXPECT_EQ(r.status, 0) << r.out;
        EXPECT_EQ(r.state().size(), 16u) << r.out;
        return r.state();
    };
    std::string a = run(7, flaps, "a.db");
    EXPECT_EQ(a, run(7, flaps, "b.db"));
    EXPECT_NE(a, run(8, flaps, "c.db"));
    EXPECT_NE(a, run(7, other, "d.db"));
}

TEST(Cli, LevelOneRunFor120SecondsGivesTheSameStateTwice) {
    TempDir tmp;
    std::string a = runGame("--headless --scene 1 --seconds 120 --seed 3 --store " + tmp.path + "/a.db").state();
    std::string b = runGame("--headless --scene 1 --seconds 120 --seed 3 --store " + tmp.path + "/b.db").state();
    EXPECT_EQ(a.size(), 16u);
    EXPECT_EQ(a, b);
}

TEST(Cli, InAWindowSecondsAreTheClocksAndFrameStatisticsAreWrittenPerScene) {
    TempDir tmp;
    std::string stats = tmp.path + "/stats.json";
    auto t0 = std::chrono::steady_clock::now();
    RunResult r =
        runGame("--scene Demo --window 320x240 --seconds 1.5 --store " + tmp.path + "/s.db --frame-stats " + stats);
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_GE(wall, 1.5) << "a windowed run of 1.5 s ended early";
    std::ifstream in(stats);
    std::string line, extra;
    ASSERT_TRUE(std::getline(in, line)) << "no statistics written";
    EXPECT_FALSE(std::getline(in, extra)) << "one scene, one line";
    auto j = nlohmann::json::parse(line);
    EXPECT_EQ(j["scene"], "Demo");
    EXPECT_GT(j["frames_shown"].get<int>(), 0) << line;
    for (const char* k : {"work_ms", "present_interval_ms"})
        for (const char* f : {"p50", "p99", "max"}) EXPECT_TRUE(j[k].contains(f)) << k << "." << f;

    // Headless, seconds stay frames of the fixed frame time, whatever the clock says.
    RunResult h = runGame("--headless --scene Demo --seconds 1.5 --store " + tmp.path + "/h.db");
    EXPECT_EQ(h.status, 0) << h.out;
    EXPECT_EQ(h.state(), runGame("--headless --scene Demo --frames 90 --store " + tmp.path + "/h2.db").state());
}

TEST(Cli, BadInputGivesOneClearLine) {
    TempDir tmp;
    std::string bad = writeFile(tmp.path, "bad.txt", "0.5 tap\nsoon key space down\n");
    RunResult r = runGame("--headless --scene 1 --frames 5 --input " + bad + " --store " + tmp.path + "/s.db");
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.out.find("bad.txt:2"), std::string::npos) << r.out;
    r = runGame("--headless --scene NoSuchScene --frames 5 --store " + tmp.path + "/s.db");
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.out.find("NoSuchScene.json"), std::string::npos) << r.out;
}

TEST(Cli, ADumpedSceneLoadsAgainAndDumpsTheSame) {
    TempDir tmp;
    // An assets folder that is the real one but for a scenes folder holding the dump.
    std::string assets = tmp.path + "/assets";
    mirrorAssets(PZ_ASSETS_DIR, assets, {"scenes"});
    fs::create_directories(assets + "/scenes");
    fs::copy_file(std::string(PZ_ASSETS_DIR) + "/scenes/build.json", assets + "/scenes/build.json");
    fs::copy_file(std::string(PZ_ASSETS_DIR) + "/scenes/Demo.json", assets + "/scenes/Demo.json");
    std::string first = tmp.path + "/first.json", second = tmp.path + "/second.json";
    RunResult r = runGame("--headless --assets " + assets + " --scene Demo --frames 1 --dump-scene " + first +
                          " --store " + tmp.path + "/s.db");
    ASSERT_EQ(r.status, 0) << r.out;
    fs::copy_file(first, assets + "/scenes/Dumped.json");
    r = runGame("--headless --assets " + assets + " --scene Dumped --frames 1 --dump-scene " + second + " --store " +
                tmp.path + "/s2.db");
    ASSERT_EQ(r.status, 0) << r.out;
    json a = json::parse(std::ifstream(first)), b = json::parse(std::ifstream(second));
    a.erase("scene");
    b.erase("scene");
    EXPECT_EQ(a, b);
    EXPECT_GT(a["entities"].size(), 5u);
}

TEST(Cli, DemoClicksReachOnlyTheEnabledButtonAndTheScreenshotShowsTheScene) {
    TempDir tmp;
    std::string script =
        writeFile(tmp.path, "clicks.txt", "0.50 click Canvas/ChangeButton\n1.00 click Canvas/DisabledButton\n");
    std::string shot = tmp.path + "/demo.png";
    RunResult r = runGame("--headless --scene Demo --frames 120 --input " + script + " --screenshot " + shot +
                          " --at 1.5 --store " + tmp.path + "/s.db");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("demo: label set to Clicked"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("demo: label set to Disabled"), std::string::npos) << r.out;
    RunResult plain = runGame("--headless --scene Demo --frames 120 --store " + tmp.path + "/s2.db");
    EXPECT_NE(r.state(), plain.state()) << "the click changed the scene";

    SDL_Surface* img = IMG_Load(shot.c_str());
    ASSERT_NE(img, nullptr) << IMG_GetError();
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(img, SDL_PIXELFORMAT_ARGB8888, 0);
    auto distinctColours = [&](int x0, int y0, int x1, int y1) {
        std::set<uint32_t> seen;
        for (int y = y0; y < y1; y += 2)
            for (int x = x0; x < x1; x += 2)
                seen.insert(static_cast<uint32_t*>(rgba->pixels)[y * (rgba->pitch / 4) + x]);
        return seen.size();
    };
    EXPECT_GT(distinctColours(400, 20, 880, 100), 10u) << "the Turkish title";
    EXPECT_GT(distinctColours(200, 230, 340, 350), 10u) << "the hero sprite";
    EXPECT_GT(distinctColours(260, 530, 1020, 650), 10u) << "the buttons";
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(img);
}

TEST(Registry, EveryComponentClassInTheTreeIsRegistered) {
    registerAllComponents();
    std::set<std::string> registered;
    for (auto* t : Registry::get().all()) registered.insert(t->name);
    FILE* p = popen(PZ_SOURCE_DIR "/scripts/list-components", "r");
    ASSERT_NE(p, nullptr);
    char line[512];
    int n = 0;
    while (fgets(line, sizeof line, p)) {
        std::string s(line);
        std::string name = s.substr(s.find(' ') + 1);
        name.erase(name.find_last_not_of("\r\n") + 1);
        EXPECT_TRUE(registered.count(name)) << name << " is not registered (add it to its folder's *_components.cpp)";
        ++n;
    }
    pclose(p);
    EXPECT_GT(n, 30);
}

TEST(Registry, RenamedClassesStillLoadUnderTheirOldNames) {
    registerAllComponents();
    struct Case {
        const char *old, *now;
    } cases[] = {
        {"ReklamMolasi", "AdPause"},     {"CarpmaEfekti", "CrashFeedback"},      {"ParalaksKatman", "ParallaxLayer"},
        {"YildizGoster", "StarDisplay"}, {"GeriSayimYazisi", "CountdownDigits"}, {"KlavyeKisayollari", "DesktopKeys"},
        {"PanelKaydir", "PanelSlide"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.old);
        const ComponentType* t = Registry::get().find(c.old);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t, Registry::get().find(c.now));
        EXPECT_EQ(t->name, c.now) << "files are written with the new name";
    }
    // One listing per class: an alias adds no second type.
    std::set<std::string> names;
    for (auto* t : Registry::get().all()) EXPECT_TRUE(names.insert(t->name).second) << t->name;
    EXPECT_EQ(names.count("PanelKaydir"), 0u);
    EXPECT_THROW(Registry::get().alias("Eski", "NoSuchComponent"), std::logic_error);
}

}  // namespace
}  // namespace pz::test
