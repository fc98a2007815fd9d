// The flying game end to end, as a player meets it: start screen (with the local leaderboard
// server up) → main menu → level select → level 1 played to the finish → next level → back to
// the level select. Played once in the harness by a bot while recording an input script, then
// the script is replayed by the real binary on the shipping scenes and its save file checked.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include "platform/adservice/ad_service.h"
#include "platform/engine/time.h"
#include "platform/input/input_recorder.h"
#include "platform/render/renderer.h"
#include "platform/store/prefs.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "tests/app/run_game.h"
#include "tests/flying/flap_bot.h"
#include "tests/support/clicker.h"
#include "tests/support/harness.h"
#include "tests/support/store_file.h"
#include "tools/leaderboard-server/leaderboard_server.h"

namespace pz::test {
namespace {

class Flow : public ::testing::Test {
  protected:
    void SetUp() override {
        LeaderboardConfig c;
        c.dbPath = tmp.path + "/lb.db";
        c.privateCode = "flow-private-code";
        c.publicCode = "flow-public";
        server = std::make_unique<LeaderboardServer>(c);
        int port = server->start();
        std::string base = "http://127.0.0.1:" + std::to_string(port);
        setenv("PZ_WEB_URL", (base + "/lb/").c_str(), 1);
        setenv("PZ_PRIVATE_CODE", c.privateCode.c_str(), 1);
        setenv("PZ_PUBLIC_CODE", c.publicCode.c_str(), 1);
        setenv("PZ_INTERNET_PROBE_URL", (base + "/health").c_str(), 1);
    }
    void TearDown() override {
        server->stop();
        for (const char* v : {"PZ_WEB_URL", "PZ_PRIVATE_CODE", "PZ_PUBLIC_CODE", "PZ_INTERNET_PROBE_URL"}) unsetenv(v);
    }

    /// Steps until `done` or `seconds` pass; false on time-out.
    static bool until(Harness& h, float seconds, const std::function<bool()>& done) {
        for (int i = 0; i < int(seconds * 60); ++i) {
            if (done()) return true;
            h.frames(1);
        }
        return done();
    }
    pz::test::Clicker clicker;
    void click(Harness& h, const std::string& path) {
        clicker.path = path;
        h.frames(1);
    }
    static bool shown(Harness& h, const std::string& path) {
        Entity* e = h.engine().findPath(path);
        return e && e->activeInHierarchy();
    }
    static bool scene(Harness& h, const std::string& name) { return h.rt().scenes.activeName() == name; }
    /// Kept under the build folder for a look after the run.
    void screenshot(const std::string& name) {
        std::string dir = std::string(PZ_BINARY_DIR) + "/flow-shots";
        std::filesystem::create_directories(dir);
        std::string path = dir + "/" + name + ".png";
        Renderer::current()->screenshot(path);
        shots.push_back(path);
    }

    TempDir tmp;
    std::unique_ptr<LeaderboardServer> server;
    std::vector<std::string> shots;
};

TEST_F(Flow, FromTheStartScreenThroughLevelOneToTheNextLevelAndBack) {
    std::string script = tmp.path + "/flow.txt";
    HarnessOptions o;
    o.scene = "Giris";
    Harness h(o);
    h.engine().addSystem(&clicker);
    InputRecorder::start(script);

    // The probe reaches the local server; a moment later the player presses play.
    ASSERT_TRUE(until(h, 10, [&] { return shown(h, "Canvas/PlayBtn"); })) << "the probe never succeeded";
    h.seconds(1.f);
    click(h, "Canvas/PlayBtn");
    ASSERT_TRUE(until(h, 2, [&] { return scene(h, "AnaMenu"); }));
    h.seconds(0.5f);
    screenshot("AnaMenu");
    click(h, "Canvas/OynaBtn");
    ASSERT_TRUE(until(h, 2, [&] { return scene(h, "LevellerMenu"); }));
    h.seconds(0.5f);
    screenshot("LevellerMenu");
    click(h, "Canvas/Levels/1");
    ASSERT_TRUE(until(h, 2, [&] { return scene(h, "1"); }));

    flytest::FlapBot bot;
    h.engine().addSystem(&bot);
    h.seconds(12);  // past the start countdown, with columns in view
    screenshot("Level1MidRun");
    ASSERT_TRUE(until(h, 120, [&] { return shown(h, "Canvas/LevelEndPanel") || shown(h, "Canvas/GameOverPanel"); }));
    h.engine().removeSystem(&bot);
    ASSERT_TRUE(shown(h, "Canvas/LevelEndPanel")) << "the bot crashed in level 1";
    EXPECT_EQ(Time::timeScale, 0);
    h.seconds(1);
    screenshot("Level1End");
    int stars = Prefs::getInt("1") - 1;
    EXPECT_GE(stars, 1);

    click(h, "Canvas/LevelEndPanel/Sonraki");
    ASSERT_TRUE(until(h, 2, [&] { return scene(h, "2"); }));
    EXPECT_EQ(Time::timeScale, 1);
    h.seconds(0.5f);
    click(h, "Canvas/Hud/PauseButton");
    h.seconds(0.5f);
    click(h, "Canvas/OptionsPanel/Bolumler");
    ASSERT_TRUE(until(h, 2, [&] { return scene(h, "LevellerMenu"); }));
    h.seconds(0.5f);
    EXPECT_TRUE(h.get<Button>("Canvas/Levels/2").interactable);
    EXPECT_FALSE(h.get<Button>("Canvas/Levels/3").interactable);
    int starsShown = 0;
    for (int i = 1; i <= 3; ++i) starsShown += shown(h, "Canvas/Levels/1/Stars/Y" + std::to_string(i));
    EXPECT_EQ(starsShown, stars);
    InputRecorder::stop();
    h.engine().removeSystem(&clicker);
    int harnessStars = stars;

    // Every screenshot shows something.
    for (auto& s : shots) {
        std::ifstream f(s, std::ios::binary | std::ios::ate);
        EXPECT_GT(static_cast<long>(f.tellg()), 8000) << s;
    }

    // The real binary replays the recorded script on the shipping scenes.
    std::string store = tmp.path + "/replay.db", dump = tmp.path + "/dump.json";
    long frames = static_cast<long>(Time::frameCount) + 30;
    RunResult r = runGame("--headless --scene Giris --input " + script + " --store " + store + " --frames " +
                          std::to_string(frames) + " --dump-scene " + dump);
    ASSERT_EQ(r.status, 0) << r.out;
    json d = json::parse(std::ifstream(dump));
    EXPECT_EQ(d["scene"], "LevellerMenu") << r.out;
    auto kv = pz::test::readStoreFile(store);
    EXPECT_EQ(kv["1"], std::to_string(harnessStars + 1)) << "level 1's star value";
    EXPECT_EQ(kv["2"], "1") << "level 2 open";
    EXPECT_EQ(kv.count("3"), 0u) << "level 3 still locked";
    EXPECT_EQ(kv["LevelBitirme_KayitDosyasi"], "1");
    EXPECT_GE(std::stoi(kv["FruitToplam_KayitDosyasi"]), 1);
    EXPECT_EQ(kv["AltinToplam_KayitDosyasi"], std::to_string(Prefs::getInt("AltinToplam_KayitDosyasi")));
}

}  // namespace
}  // namespace pz::test

namespace pz::test {
namespace {

TEST(LevelOne, TheCourseScrollsItsPiecesOnScreenUnderATestBanner) {
    HarnessOptions o;
    o.scene = "1";
    Harness h(o);
    flytest::FlapBot bot;
    h.engine().addSystem(&bot);
    h.seconds(12);  // the start countdown, then the course
    h.engine().removeSystem(&bot);
    auto& ok = h.get<OyunKontrol>("GameController");
    int onScreen = 0;
    for (auto& e : ok.engeller)
        if (e.alive() && std::abs(e->transform.position().x) < 5.3f) ++onScreen;
    EXPECT_GE(onScreen, 1) << "columns in view after 8 s";
    ASSERT_FALSE(AdService::current()->visibleBanners().empty()) << "the test banner is up";

    TempDir tmp;
    std::string shot = tmp.path + "/level1.png";
    Renderer::current()->screenshot(shot);
    Renderer& r = *Renderer::current();
    // The banner strip is drawn where the service says, and the sky around it is not blank.
    AdRect b = AdService::bannerRect(*AdService::current()->visibleBanners()[0], float(r.width()), float(r.height()));
    uint32_t inBanner = r.pixel(int(b.x + b.w / 2), int(b.y + b.h / 2));
    uint32_t sky = r.pixel(r.width() / 2, r.height() / 2);
    EXPECT_NE(inBanner, sky);
    std::set<uint32_t> colours;
    for (int y = 0; y < r.height(); y += 16)
        for (int x = 0; x < r.width(); x += 16) colours.insert(r.pixel(x, y));
    EXPECT_GT(colours.size(), 20u);
}

}  // namespace
}  // namespace pz::test
