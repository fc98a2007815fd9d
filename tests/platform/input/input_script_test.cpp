#include <fstream>

#include "input_fixture.h"
#include "platform/engine/time.h"
#include "platform/input/virtual_input.h"

namespace pz::test {
namespace {

using Ev = InputScript::Event;

TEST(InputScriptParse, GoodLines) {
    struct Case {
        const char* line;
        Ev::Kind kind;
        Ev::State state;
        std::string name;
        double time;
    };
    const Case cases[] = {
        {"0.50 tap", Ev::Tap, Ev::Press, "", 0.5},
        {"0.6 tap 640 360", Ev::Tap, Ev::Press, "", 0.6},
        {"1.00 key space down", Ev::Key, Ev::Down, "space", 1},
        {"1.20 key space up", Ev::Key, Ev::Up, "space", 1.2},
        {"1 key space", Ev::Key, Ev::Press, "space", 1},
        {"1 key left ctrl down", Ev::Key, Ev::Down, "left ctrl", 1},
        {"1 key left shift", Ev::Key, Ev::Press, "left shift", 1},
        {"1 key up", Ev::Key, Ev::Press, "up", 1},
        {"1 key up up", Ev::Key, Ev::Up, "up", 1},
        {"2.00 axis Horizontal -1", Ev::Axis, Ev::Press, "Horizontal", 2},
        {"2.00 button Jump down", Ev::Button, Ev::Down, "Jump", 2},
        {"2.5 pointer move 10 20", Ev::Pointer, Ev::Move, "", 2.5},
        {"3.00 click Canvas/PlayButton", Ev::Click, Ev::Press, "Canvas/PlayButton", 3},
        {"\t4.00   type Canvas/NickPanel/Input Ayşe", Ev::Type, Ev::Press, "Canvas/NickPanel/Input", 4},
    };
    for (const Case& c : cases) {
        InputScript s = InputScript::parse(c.line);
        ASSERT_EQ(s.events().size(), 1u) << c.line;
        const Ev& e = s.events()[0];
        EXPECT_EQ(e.kind, c.kind) << c.line;
        EXPECT_EQ(e.state, c.state) << c.line;
        EXPECT_EQ(e.name, c.name) << c.line;
        EXPECT_DOUBLE_EQ(e.time, c.time) << c.line;
    }
    auto tap = InputScript::parse("0.6 tap 640 360").events()[0];
    EXPECT_TRUE(tap.hasPos);
    EXPECT_EQ(tap.pos, Vec2(640, 360));
    EXPECT_EQ(InputScript::parse("2 axis Horizontal -1").events()[0].value, -1);
    EXPECT_EQ(InputScript::parse("4 type A/B Ali  Veli ").events()[0].text, "Ali  Veli") << "inner spaces kept";
}

TEST(InputScriptParse, CommentsBlanksAndLineNumbers) {
    InputScript s = InputScript::parse("# a run\n\n0.1 tap\r\n   \n  # more\n0.2 key a\n", "run.txt");
    ASSERT_EQ(s.events().size(), 2u);
    EXPECT_EQ(s.events()[0].line, 3);
    EXPECT_EQ(s.events()[1].line, 6);
}

TEST(InputScriptParse, BadLinesNameFileAndLine) {
    struct Case {
        const char* line;
        const char* says;
    };
    const Case cases[] = {
        {"tap", "expected a time"},
        {"abc tap", "expected a time"},
        {"-1 tap", "before the start"},
        {"nan tap", "expected a time"},
        {"1.0", "missing action"},
        {"1.0 jump", "unknown action \"jump\""},
        {"1.0 tap 5", "tap takes"},
        {"1.0 tap x 5", "expected an x position"},
        {"1.0 key", "needs a key name"},
        {"1.0 key Space down", "no key named \"Space\""},
        {"1.0 key spacebar", "no key named"},
        {"1.0 axis Horizontal", "axis takes"},
        {"1.0 axis Horizontal 2", "outside -1 to 1"},
        {"1.0 axis Horizontal right", "expected an axis value"},
        {"1.0 button Jump", "button takes"},
        {"1.0 button Jump pressed", "button takes"},
        {"1.0 pointer press 1 2", "pointer takes"},
        {"1.0 click", "click takes"},
        {"1.0 click A B", "click takes"},
        {"1.0 type", "type takes"},
    };
    for (const Case& c : cases) {
        std::string text = std::string("# header\n0.1 tap\n") + c.line + "\n2.0 tap\n";
        try {
            InputScript::parse(text, "levels.txt");
            ADD_FAILURE() << "no error for: " << c.line;
        } catch (const std::runtime_error& e) {
            std::string what = e.what();
            EXPECT_EQ(what.rfind("levels.txt:3: ", 0), 0u) << what;
            EXPECT_NE(what.find(c.says), std::string::npos) << what;
        }
    }
}

TEST(InputScriptParse, MissingFileIsNamed) {
    try {
        InputScript::load("/nonexistent/run.txt");
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("/nonexistent/run.txt"), std::string::npos);
    }
}

using Replay = InputTest;

TEST_F(Replay, EventsApplyAtTheFirstFrameReachingTheirTime) {
    // dt 0.02: frame k ends at 0.02 k real seconds.
    input.setScript(
        InputScript::parse("0.05 key space down\n"  // frame 3 (0.06)
                           "0.06 key space up\n"    // frame 3 too: down and up in one frame
                           "0.10 key d\n"           // frame 5 exactly, up in frame 6
                           "0.10 axis Horizontal -1\n"
                           "0.15 tap 10 20\n"  // frame 8
                           "0.15 button Jump down\n"));
    std::vector<std::string> seen;
    for (int f = 1; f <= 9; ++f) {
        frame();
        std::string s;
        if (Input::getKeyDown("space")) s += "sd ";
        if (Input::getKeyUp("space")) s += "su ";
        if (Input::getKeyDown("d")) s += "dd ";
        if (Input::getKeyUp("d")) s += "du ";
        if (VirtualInput::onScreenAxis("Horizontal") == -1) s += "ax ";
        if (Input::getMouseButtonDown(0)) s += "pd ";
        if (Input::getMouseButtonUp(0)) s += "pu ";
        if (VirtualInput::getButtonDown("Jump")) s += "jd ";
        seen.push_back(s);
    }
    std::vector<std::string> want = {"", "", "sd su jd ", "", "dd ax ", "du ax ", "ax ", "ax pd jd ", "ax pu "};
    EXPECT_EQ(seen, want);
    EXPECT_EQ(Input::pointerPosition(), Vec2(10, 20));
    EXPECT_TRUE(input.script()->finished());
}

TEST_F(Replay, TapWithoutPositionIsAtTheScreenCentre) {
    Input::setScreenSize(800, 600);
    input.setScript(InputScript::parse("0 tap\n"));
    frame();
    EXPECT_TRUE(Input::tapThisFrame());
    EXPECT_EQ(Input::pointerPosition(), Vec2(400, 300));
}

TEST_F(Replay, ClickAndTypeGoThroughTheUiAndUnknownPathsAreLogged) {
    std::vector<std::string> calls;
    InputScript::setClickHandler([&](const std::string& p) {
        calls.push_back("click " + p);
        return p == "Canvas/PlayButton";
    });
    InputScript::setTypeHandler([&](const std::string& p, const std::string& t) {
        calls.push_back("type " + p + " " + t);
        return true;
    });
    input.setScript(
        InputScript::parse("0.01 click Canvas/Nope\n0.01 click Canvas/PlayButton\n"
                           "0.03 type Canvas/NickPanel/Input Ayşe Öztürk\n0.03 key a\n"));
    frame();
    EXPECT_EQ(calls, (std::vector<std::string>{"click Canvas/Nope", "click Canvas/PlayButton"}));
    EXPECT_TRUE(Log::contains("input script: no button at Canvas/Nope"));
    EXPECT_FALSE(Log::contains("no button at Canvas/PlayButton"));
    frame();
    EXPECT_EQ(calls.back(), "type Canvas/NickPanel/Input Ayşe Öztürk");
    EXPECT_TRUE(Input::getKeyDown("a")) << "the run goes on after a missing path";
}

}  // namespace
}  // namespace pz::test
