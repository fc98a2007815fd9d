// The practice yard on a touch screen: it opens on the station its on-screen controls drive
// (a desktop keeps the keyboard's), a first touch later moves it there unless the player chose
// one, and the stations' hints name touches, not keys.
#include <gtest/gtest.h>

#include <fstream>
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
#include "tests/support/harness.h"

namespace pz::test {
namespace {

using nlohmann::json;

const std::vector<std::string> kStations = {"Keyboard", "Axis", "Buttons", "Joystick", "Ninja", "Cat", "Girl"};
const std::vector<std::string> kHintKeys = {"keyboard", "axis", "buttons", "joystick", "ninja", "cat", "girl"};
constexpr int kTouchStation = 2;  // the first with controls on the screen

struct TouchScreen {
    explicit TouchScreen(bool on) { Input::setTouchSeen(on); }
    ~TouchScreen() { Input::setTouchSeen(false); }
};

// A touch screen opens the yard on the station its controls drive; a desktop keeps the
// keyboard's. Either way only the chosen station's controls are up and its hero is driven.
TEST(YardStations, ATouchScreenStartsOnTheTouchStationADesktopOnTheKeyboards) {
    for (bool touch : {false, true}) {
        SCOPED_TRACE(touch ? "touch" : "desktop");
        TouchScreen screen(touch);
        HarnessOptions o;
        o.scene = "Antrenman";
        Harness h(o);
        h.frames(2);
        const int want = touch ? kTouchStation : 0;
        EXPECT_EQ(h.get<PracticeYard>("Antrenman").current, want);
        for (int i = 0; i < int(kStations.size()); ++i)
            EXPECT_EQ(h.at("Canvas/Stations/" + kStations[size_t(i)]).activeSelf(), i == want) << kStations[size_t(i)];
        EXPECT_EQ(h.get<PlayerButtonMove>("Buttons").enabled(), touch);
        EXPECT_EQ(h.get<PlayerMove>("Keyboard").enabled(), !touch);
    }
}

// A touch screen SDL did not report at the start shows itself at the first touch: the yard
// then moves to the touch station, unless the player has chosen one already.
TEST(YardStations, AFirstTouchLaterMovesToTheTouchStationUnlessOneWasChosen) {
    for (int chosen : {-1, 4, 0}) {
        SCOPED_TRACE(chosen);
        TouchScreen screen(false);
        HarnessOptions o;
        o.scene = "Antrenman";
        Harness h(o);
        h.frames(2);
        PracticeYard& yard = h.get<PracticeYard>("Antrenman");
        if (chosen >= 0) yard.Choose(chosen);
        h.frames(2);
        Input::setTouchSeen(true);
        h.frames(2);
        EXPECT_EQ(yard.current, chosen >= 0 ? chosen : kTouchStation);
        // Taken once: the driven hero's ground flag is its own again after the switch.
        CheckGround::isGrounded = true;
        h.frames(2);
        EXPECT_TRUE(CheckGround::isGrounded) << "the station is chosen again every frame";
        yard.Choose(5);
        h.frames(2);
        EXPECT_EQ(yard.current, 5) << "the touch station is taken once, not kept";
    }
}

// A yard whose touch station is none or not one of its stations stays on its first station,
// at the start and at a first touch, with nothing refused in the log.
TEST(YardStations, NoTouchStationOrAMissingOneKeepsTheFirstStation) {
    for (bool touchAtStart : {false, true})
        for (int station : {-1, int(kStations.size())}) {
            SCOPED_TRACE(std::to_string(station) + (touchAtStart ? " touch at the start" : " touch later"));
            TouchScreen screen(touchAtStart);
            Harness h;
            h.loadScene("Antrenman");
            PracticeYard& yard = h.get<PracticeYard>("Antrenman");
            yard.touchStation = station;
            h.frames(2);
            Input::setTouchSeen(true);
            h.frames(2);
            EXPECT_EQ(yard.current, 0);
            EXPECT_TRUE(h.at("Canvas/Stations/Keyboard").activeSelf());
            EXPECT_FALSE(h.logged("PracticeYard: no station"));
        }
}

// Each station's hint: on a touch screen the ones that name keys name the touches instead (or
// where the touch stations are), in the chosen language; on a desktop they name the keys.
TEST(YardStations, OnATouchScreenTheHintsNameTouchesNotKeys) {
    std::ifstream in(std::string(PZ_ASSETS_DIR) + "/text/Antrenman.json");
    json rows = json::parse(in)["texts"];
    for (bool touch : {false, true})
        for (const char* lang : {"tr", "en"}) {
            SCOPED_TRACE(std::string(touch ? "touch " : "desktop ") + lang);
            TouchScreen screen(touch);
            HarnessOptions o;
            o.scene = "Antrenman";
            Harness h(o);
            h.frames(1);
            if (std::string(lang) == "en") h.get<Language>("Dil").DilDegistir("Ingilizcesi");
            int touchRows = 0;
            for (int i = 0; i < int(kStations.size()); ++i) {
                h.get<PracticeYard>("Antrenman").Choose(i);
                h.frames(2);
                std::string key = kHintKeys[size_t(i)] + "_hint";
                if (touch && rows.contains(key + "_touch")) key += "_touch", ++touchRows;
                EXPECT_EQ(h.get<Text>("Canvas/Stations/" + kStations[size_t(i)] + "/Ipucu").text,
                          rows[key][lang].get<std::string>())
                    << kStations[size_t(i)];
            }
            if (touch) EXPECT_EQ(touchRows, 5) << "every station but the buttons' and the joystick's names keys";
        }
}

}  // namespace
}  // namespace pz::test

namespace pz::test {
namespace {

// The first station is a station like any other: named as the touch station, a touch screen
// starts there whichever station the yard would start on otherwise.
TEST(YardStations, TheFirstStationCanBeTheTouchStation) {
    Input::setTouchSeen(true);
    Harness h;
    h.loadScene("Antrenman");
    PracticeYard& yard = h.get<PracticeYard>("Antrenman");
    yard.current = 4;
    yard.touchStation = 0;
    h.frames(2);
    EXPECT_EQ(yard.current, 0);
    EXPECT_TRUE(h.at("Canvas/Stations/Keyboard").activeSelf());
    Input::setTouchSeen(false);
}

}  // namespace
}  // namespace pz::test
