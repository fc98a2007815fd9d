// The practice yard "Antrenman" as a player meets it, replayed by the real binary from
// recorded input scripts (tests/hero/data/yard_*.txt): each station's hero moves as its input
// says and climbs onto each ledge of its station, read from the scene dump and the map; the cat
// is hurt twice and dies at its third touch of fire.
// The screenshots go to build/screens/yard_*.png for review.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "hero/keyboard_movers.h"
#include "hero/level_hazards.h"
#include "hero/practice_yard.h"
#include "hero/touch_movers.h"
#include "language/language.h"
#include "platform/input/input.h"
#include "platform/ui/text.h"
#include "tests/app/run_game.h"
#include "tests/support/harness.h"
#include "tests/support/scene_dump.h"

namespace pz::test {
namespace {

using nlohmann::json;

struct Yard : ::testing::Test {
    TempDir tmp;
    int runs = 0;

    /// Runs the yard for `seconds` with tests/hero/data/`script` (empty: no input) and returns
    /// the dump.
    json run(const std::string& script, float seconds, const std::string& extra = "") {
        return runAt(script.empty() ? "" : PZ_TEST_DIR "/data/" + script, seconds, extra);
    }
    /// The same with a script of the temporary folder (a bare name) or of the data folder.
    json runIn(const std::string& script, float seconds, const std::string& extra) {
        if (script.empty()) return runAt("", seconds, extra);
        std::string own = tmp.path + "/" + script;
        return runAt(std::filesystem::exists(own) ? own : PZ_TEST_DIR "/data/" + script, seconds, extra);
    }
    json runAt(const std::string& scriptPath, float seconds, const std::string& extra) {
        std::string store = tmp.path + "/save" + std::to_string(runs) + ".db";
        std::string dump = tmp.path + "/dump" + std::to_string(runs++) + ".json";
        std::string input = scriptPath.empty() ? "" : " --input " + scriptPath;
        RunResult r = runGame("--headless --scene Antrenman" + input + " --store " + store + " --seconds " +
                              std::to_string(seconds) + " --dump-scene " + dump + extra);
        EXPECT_EQ(r.status, 0) << r.out;
        std::ifstream f(dump);
        return json::parse(f, nullptr, false);
    }
};

float x(const json& e) { return e["position"][0].get<float>(); }
float y(const json& e) { return e["position"][1].get<float>(); }
std::string sprite(const json& e) {
    std::string s = dumpFields(e, "SpriteRenderer")["sprite"].get<std::string>();
    return s.substr(s.rfind('/') + 1);
}

TEST_F(Yard, EveryStationsHeroMovesAsItsRecordedInputSays) {
    json start = run("", 0.5f);
    struct Case {
        const char* hero;
        const char* script;
        float seconds;
        float dx;  // walked, as the input says
        std::function<void(const json& hero, const json& before)> check;
    };
    const Case cases[] = {
        {"Keyboard", "yard_keyboard.txt", 2, 0.9f,
         [](const json& h, const json& b) {
             EXPECT_GT(y(h), y(b) + 0.5f) << "in the air after two jumps";
             EXPECT_FALSE(dumpFields(h, "PlayerMove")["canDoubleJump"]) << "the air jump is spent";
             EXPECT_TRUE(dumpFields(h, "SpriteRenderer")["flipX"]) << "A turned it left";
             EXPECT_EQ(sprite(h), "maskman_double_jump.png");
         }},
        {"Axis", "yard_axis.txt", 2, 1.8f,  // 2 a second for 0.9 s of the second it was held
         [](const json& h, const json& b) {
             EXPECT_GT(y(h), y(b) + 0.5f) << "Space jumped";
             EXPECT_EQ(h["scale"][0], -1) << "A faced it left";
         }},
        {"Buttons", "yard_buttons.txt", 2, 1.5f,
         [](const json& h, const json& b) {
             EXPECT_GT(y(h), y(b) + 1) << "the jump button jumped twice";
             EXPECT_FALSE(dumpFields(h, "PlayerButtonMove")["canDoubleJump"]);
             EXPECT_FALSE(dumpFields(h, "PlayerButtonMove")["isGround"]);
             EXPECT_EQ(dumpFields(h, "PlayerButtonMove")["hInput"], 0) << "the arrow was let go";
             EXPECT_EQ(sprite(h), "can_double_jump.png");
         }},
        {"Joystick", "yard_joystick.txt", 2, 2.5f,  // 2 × 1.25 a second, for one second
         [](const json& h, const json& b) {
             EXPECT_GT(y(h), y(b) + 0.5f) << "the jump button jumped";
             EXPECT_EQ(dumpFields(h, "PlayerMoveJoystick")["horizontalMove"], 0) << "the finger lifted";
             EXPECT_TRUE(dumpFields(h, "PlayerMoveJoystick")["canDoubleJump"]);
         }},
        {"Ninja", "yard_ninja.txt", 1.3f, -1.0f,  // 5 a second to the left for 0.2 s
         [](const json& h, const json& b) {
             EXPECT_GT(y(h), y(b) + 1) << "two jumps, the second in the air";
             EXPECT_FALSE(dumpFields(h, "PlayerNinjaMove")["facingRight"]);
             EXPECT_LT(h["scale"][0].get<float>(), 0) << "still facing left after the arrow was let go";
         }},
        {"Girl", "yard_girl.txt", 1.5f, 2.5f,  // 5 a second for half a second
         [](const json& h, const json& b) { EXPECT_NEAR(y(h), y(b), 0.02f) << "on the ground still"; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hero);
        json d = run(c.script, c.seconds);
        const json& before = dumpEntity(start, c.hero);
        const json& hero = dumpEntity(d, c.hero);
        ASSERT_TRUE(hero.is_object() && before.is_object());
        EXPECT_NEAR(x(hero) - x(before), c.dx, 0.15f);
        c.check(hero, before);
        // Only the chosen station's hero moved.
        for (const char* other : {"Keyboard", "Axis", "Buttons", "Joystick", "Ninja", "Girl"})
            if (std::string(other) != c.hero)
                EXPECT_NEAR(x(dumpEntity(d, other)), x(dumpEntity(start, other)), 0.01f) << other;
    }
}

TEST_F(Yard, TheCatIsHurtTwiceByFireAndDiesAtTheThird) {
    json start = run("", 0.5f);
    float x0 = x(dumpEntity(start, "Cat"));
    struct Moment {
        float at;
        int health;
        bool hurting, dead;
        const char* pose;
    };
    // It walks right into the fire, is thrown back up and left, and walks in again.
    const Moment moments[] = {{1.9f, 3, false, false, "cat_run"},
                              {2.3f, 2, true, false, "cat_hurt.png"},
                              {4.8f, 1, true, false, "cat_hurt.png"},
                              {8.0f, 0, false, true, "cat_death.png"}};
    for (const Moment& m : moments) {
        SCOPED_TRACE(m.at);
        json d = run("yard_cat.txt", m.at);
        const json& cat = dumpEntity(d, "Cat");
        json f = dumpFields(cat, "Cat");
        EXPECT_EQ(f["healthPoints"], m.health);
        EXPECT_EQ(f["isHurting"], m.hurting);
        EXPECT_EQ(f["isDead"], m.dead);
        EXPECT_EQ(sprite(cat).rfind(m.pose, 0), 0u) << sprite(cat);
        if (m.hurting) EXPECT_GT(y(cat), y(dumpEntity(start, "Cat")) + 0.2f) << "knocked up";
        EXPECT_GT(x(cat), x0) << "it walked toward the fire";
    }
    // The cat's button starts a fresh one: full health, back at its start.
    std::string script = tmp.path + "/again.txt";
    {
        std::ifstream in(PZ_TEST_DIR "/data/yard_cat.txt");
        std::ofstream out(script);
        out << in.rdbuf() << "7.60 key d up\n7.80 click Canvas/Sec6\n";
    }
    RunResult r = runGame("--headless --scene Antrenman --input " + script + " --store " + tmp.path +
                          "/again.db --seconds 8.2 --dump-scene " + tmp.path + "/again.json");
    ASSERT_EQ(r.status, 0) << r.out;
    std::ifstream f(tmp.path + "/again.json");
    json d = json::parse(f);
    json cat = dumpFields(dumpEntity(d, "Cat"), "Cat");
    EXPECT_EQ(cat["healthPoints"], 3);
    EXPECT_FALSE(cat["isDead"]);
    EXPECT_NEAR(x(dumpEntity(d, "Cat")), x0, 0.05f);
}

/// The script's pointer lines, recorded on a 1280×720 window, moved to the same place of the
/// letterboxed canvas in a w×h window.
std::string forWindow(const std::string& script, int w, int h, const std::string& dir) {
    if (script.empty() || (w == 1280 && h == 720)) return script;
    // The yard's canvas takes a narrower window's whole width at the height's scale; its
    // controls keep to the edges, so a point keeps its distance from the nearer side.
    float scale = h / 720.f;
    auto x = [&](float px) { return px < 640 ? px * scale : w - (1280 - px) * scale; };
    std::ifstream in(PZ_TEST_DIR "/data/" + script);
    std::string name = std::to_string(w) + "x" + std::to_string(h) + "_" + script;
    std::ofstream out(dir + "/" + name);
    std::string line;
    while (std::getline(in, line)) {
        char state[16];
        float t, px, py;
        if (std::sscanf(line.c_str(), "%f pointer %15s %f %f", &t, state, &px, &py) == 4)
            out << t << " pointer " << state << " " << x(px) << " " << py * scale << "\n";
        else
            out << line << "\n";
    }
    return name;
}

TEST_F(Yard, ScreenshotsOfTheOverviewTheJoystickAndTheHurtCat) {
    std::string dir = PZ_BINARY_DIR "/screens";
    std::filesystem::create_directories(dir);
    struct Shot {
        const char* name;
        const char* script;
        float at;
    };
    const Shot shots[] = {
        {"overview", "", 0.8f}, {"joystick", "yard_joystick.txt", 1.0f}, {"cat_hurt", "yard_cat.txt", 2.3f}};
    struct Size {
        int w, h;
    };
    for (const Shot& s : shots)
        for (Size size : {Size{1280, 720}, Size{800, 600}}) {
            std::string wh = std::to_string(size.w) + "x" + std::to_string(size.h);
            SCOPED_TRACE(std::string(s.name) + " " + wh);
            std::string png = dir + "/yard_" + s.name + "_" + wh + ".png";
            std::filesystem::remove(png);
            std::string script = forWindow(s.script, size.w, size.h, tmp.path);
            json d = runIn(script, s.at + 0.1f,
                           " --window " + wh + " --screenshot " + png + " --at " + std::to_string(s.at));
            ASSERT_TRUE(std::filesystem::exists(png));
            EXPECT_GT(std::filesystem::file_size(png), 20000u) << "a real picture, not a blank one";
            if (std::string(s.name) == "joystick") {
                const json& stick = dumpEntity(d, "Canvas/Stations/Joystick/Stick");
                EXPECT_TRUE(stick["activeInHierarchy"]) << "drawn";
                EXPECT_TRUE(dumpFields(stick, "OnScreenJoystick")["held"]) << "under the finger";
                EXPECT_GT(dumpFields(dumpEntity(d, "Canvas/Stations/Joystick/Stick/Knob"),
                                     "RectTransform")["anchoredPosition"][0]
                              .get<float>(),
                          50)
                    << "the knob pushed right";
            }
        }
}

// Choosing a station, in the process: only its hero's controller and ground sensor are on and only
// its controls shown; a station that does not exist is refused with a log line and changes nothing.
TEST(YardStations, ChoosingDrivesOneStationAndAMissingStationChangesNothing) {
    HarnessOptions o;
    o.scene = "Antrenman";
    Harness h(o);
    h.frames(2);
    PracticeYard& yard = h.get<PracticeYard>("Antrenman");
    const std::vector<std::string> stations = {"Keyboard", "Axis", "Buttons", "Joystick", "Ninja", "Cat", "Girl"};
    ASSERT_EQ(yard.heroes.size(), stations.size());
    auto shown = [&] {
        std::vector<bool> on;
        for (const std::string& s : stations) on.push_back(h.at("Canvas/Stations/" + s).activeSelf());
        return on;
    };
    auto sensorOn = [&](const std::string& hero) {
        for (const EntityRef& r : h.at(hero).children())
            if (Entity* c = r.get(); c && c->getComponent<CheckGround>()) return c->activeSelf();
        ADD_FAILURE() << hero << " has no ground sensor";
        return false;
    };
    CheckGround::isGrounded = true;
    yard.Choose(3);
    EXPECT_EQ(yard.current, 3);
    EXPECT_FALSE(CheckGround::isGrounded) << "the last hero's ground is not the new one's";
    std::vector<bool> only3(stations.size(), false);
    only3[3] = true;
    EXPECT_EQ(shown(), only3);
    EXPECT_TRUE(h.get<PlayerMoveJoystick>("Joystick").enabled());
    EXPECT_FALSE(h.get<PlayerMove>("Keyboard").enabled());
    EXPECT_TRUE(sensorOn("Joystick"));
    EXPECT_FALSE(sensorOn("Keyboard"));
    for (int missing : {-1, int(stations.size())}) {
        SCOPED_TRACE(missing);
        yard.Choose(missing);
        EXPECT_EQ(yard.current, 3);
        EXPECT_EQ(shown(), only3);
        EXPECT_TRUE(h.get<PlayerMoveJoystick>("Joystick").enabled());
        EXPECT_TRUE(h.logged("PracticeYard: no station " + std::to_string(missing)));
    }
    yard.Choose(0);
    EXPECT_EQ(yard.current, 0);
    EXPECT_TRUE(h.get<PlayerMove>("Keyboard").enabled());
    EXPECT_FALSE(h.get<PlayerMoveJoystick>("Joystick").enabled());
    EXPECT_TRUE(sensorOn("Keyboard"));
    EXPECT_FALSE(sensorOn("Joystick"));
}

}  // namespace
}  // namespace pz::test

namespace pz::test {
namespace {

/// The yard map's ground, column by column: the height of its top above the map's bottom, world
/// units (tiles of 0.5).
struct Ground {
    int width = 0;
    std::vector<float> top;
    Ground() {
        std::ifstream f(PZ_ASSETS_DIR "/levels/Antrenman.tmj");
        json m = json::parse(f);
        width = m["width"];
        int height = m["height"];
        for (const json& l : m["layers"]) {
            if (l["name"] != "Zemin") continue;
            top.assign(width, 0);
            for (int x = 0; x < width; ++x)
                for (int y = 0; y < height; ++y)
                    if (l["data"][y * width + x].get<int>() != 0) {
                        top[x] = (height - y) * 0.5f;
                        break;
                    }
        }
    }
    float at(float x) const { return top.at(static_cast<size_t>(x / 0.5f)); }
};

TEST_F(Yard, EachStationsHeroClimbsOntoEveryLedgeOfItsStation) {
    Ground ground;
    ASSERT_FALSE(ground.top.empty());
    const float floorTop = ground.top[3];  // a column of plain floor
    struct Case {
        const char* hero;
        const char* script;
        float first, second;  // when it stands on the first ledge, and on the second
    };
    const Case cases[] = {{"Keyboard", "yard_keyboard_ledges.txt", 4.4f, 7.6f},
                          {"Axis", "yard_axis_ledges.txt", 2.4f, 4.6f},
                          {"Buttons", "yard_buttons_ledges.txt", 3.8f, 6.8f},
                          {"Joystick", "yard_joystick_ledges.txt", 3.2f, 5.8f},
                          {"Ninja", "yard_ninja_ledges.txt", 2.2f, 4.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hero);
        float start = x(dumpEntity(run("", 0.5f), c.hero));
        // The station's ledges, from the map: the heights above the floor between its walls.
        std::vector<float> ledges;
        for (float px = start; px < start + 10; px += 0.5f) {
            float t = ground.at(px);
            if (t > floorTop + 2) break;  // the next station's wall
            if (t > floorTop && (ledges.empty() || t != ledges.back())) ledges.push_back(t);
        }
        ASSERT_EQ(ledges.size(), 2u) << "two ledges in a stair";
        std::vector<float> stoodOn;
        for (float at : {c.first, c.second}) {
            json dump = run(c.script, at);
            const json& hero = dumpEntity(dump, c.hero);
            // Standing: the feet (0.38 under the centre, with the sensor's skin) on a ledge top.
            float feet = y(hero) - 0.395f;
            float top = ground.at(x(hero));
            EXPECT_NEAR(feet, top, 0.03f) << "at " << at << " s, x " << x(hero);
            // Wholly over that ledge, not hanging off its edge.
            EXPECT_EQ(ground.at(x(hero) - 0.2f), top) << "at " << at << " s";
            EXPECT_EQ(ground.at(x(hero) + 0.2f), top) << "at " << at << " s";
            stoodOn.push_back(top);
        }
        EXPECT_EQ(stoodOn, ledges);
    }
}

}  // namespace
}  // namespace pz::test
