#include <cstdio>
#include <fstream>
#include <sstream>

#include "input_fixture.h"
#include "platform/engine/time.h"
#include "platform/input/virtual_input.h"

namespace pz::test {
namespace {

// Feeds input during the frame's input poll, as SDL would.
struct Driver : System {
    std::function<void(long frame)> fn;
    void beginFrame() override {
        if (fn) fn(Time::frameCount);
    }
};

// What the game sees in one frame.
std::string snapshot(bool uiPress) {
    std::ostringstream o;
    for (const char* k : {"space", "left ctrl", "a"})
        o << k << ":" << Input::getKeyDown(k) << Input::getKey(k) << Input::getKeyUp(k) << " ";
    o << "axis:" << VirtualInput::getAxis("Horizontal") << " jump:" << VirtualInput::getButtonDown("Jump")
      << VirtualInput::getButton("Jump") << VirtualInput::getButtonUp("Jump") << " tap:" << Input::tapThisFrame();
    if (!uiPress) {
        o << " ptr:" << Input::getMouseButtonDown(0) << Input::getMouseButton(0) << Input::getMouseButtonUp(0);
        if (Input::getMouseButton(0) || Input::getMouseButtonUp(0))
            o << "@" << Input::pointerPosition().x << "," << Input::pointerPosition().y;
    }
    return o.str();
}

using Recorder = InputTest;

TEST_F(Recorder, RecordedRunReplaysFrameByFrame) {
    constexpr int kFrames = 16;
    std::string path = std::string(PZ_BINARY_DIR) + "/input_recorder_test.txt";
    std::vector<std::string> live, replayed;
    std::vector<long> liveClicks, replayedClicks;
    bool uiPress = false;
    {
        Driver d;
        d.fn = [&](long f) {
            switch (f) {
            case 2:
                Input::pressKey("space");
                break;
            case 3:
                Input::pressKey("left ctrl");
                VirtualInput::setAxis("Horizontal", 1);
                break;
            case 4:
                Input::releaseKey("space");
                Input::pointerDown(0, {100, 200});
                break;
            case 5:
                Input::pointerUp(0, {100, 200});
                Input::releaseKey("left ctrl");
                break;
            case 6:  // a press on a UI button: the UI takes it and notes its click
                Input::pointerDown(0, {640, 360});
                Input::consumePointer();
                InputRecorder::noteClick("Canvas/PlayButton");
                liveClicks.push_back(f);
                uiPress = true;
                break;
            case 8:
                Input::pointerUp(0, {640, 360});
                break;
            case 9:
                uiPress = false;
                Input::pointerDown(0, {10, 10});
                VirtualInput::setButton("Jump", true);
                break;
            case 10:
                Input::pointerMove({20, 30});
                break;
            case 12:
                Input::pointerUp(0, {25, 35});
                VirtualInput::setButton("Jump", false);
                VirtualInput::setAxis("Horizontal", 0);
                break;
            case 13:  // press and release within one frame
                Input::pressKey("a");
                Input::releaseKey("a");
                Input::pointerDown(0, {50, 50});
                Input::pointerUp(0, {50, 50});
                break;
            default:
                break;
            }
        };
        engine.addSystem(&d);
        InputRecorder::start(path);
        for (int i = 0; i < kFrames; ++i) {
            frame();
            live.push_back(snapshot(uiPress));
        }
        InputRecorder::stop();
        engine.removeSystem(&d);
    }

    std::string text = InputRecorder::text();
    std::ifstream in(path);
    std::stringstream file;
    file << in.rdbuf();
    EXPECT_EQ(file.str(), text) << "the file holds what was recorded";
    EXPECT_NE(text.find("tap 100 200"), std::string::npos) << text;
    EXPECT_NE(text.find("click Canvas/PlayButton"), std::string::npos) << text;
    EXPECT_EQ(text.find("640"), std::string::npos) << "a press the UI took is its click, not a tap:\n" << text;
    EXPECT_NE(text.find("pointer move 20 30"), std::string::npos) << text;

    // A fresh start, replaying the file.
    Input::reset();
    Engine again;
    InputSystem replay;
    again.addSystem(&replay);
    replay.setScript(InputScript::load(path));
    InputScript::setClickHandler([&](const std::string& p) {
        replayedClicks.push_back(Time::frameCount);
        return p == "Canvas/PlayButton";
    });
    for (int i = 0; i < kFrames; ++i) {
        again.frame(dt);
        long f = Time::frameCount;
        replayed.push_back(snapshot(f >= 6 && f < 9));
    }
    EXPECT_EQ(replayed, live) << text;
    EXPECT_EQ(replayedClicks, liveClicks);
    std::remove(path.c_str());
}

TEST_F(Recorder, UnwritableFileIsNamed) {
    try {
        InputRecorder::start("/nonexistent/dir/rec.txt");
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("/nonexistent/dir/rec.txt"), std::string::npos);
    }
    EXPECT_FALSE(InputRecorder::recording());
}

}  // namespace
}  // namespace pz::test
