#include "input_fixture.h"
#include "platform/input/virtual_input.h"

namespace pz::test {
namespace {

using State = InputTest;

TEST_F(State, KeyDownHeldUpOverFrames) {
    frame();
    Input::pressKey("left ctrl");
    EXPECT_TRUE(Input::getKeyDown("left ctrl"));
    EXPECT_TRUE(Input::getKey("left ctrl"));
    EXPECT_TRUE(Input::anyKeyDown());
    frame();
    EXPECT_FALSE(Input::getKeyDown("left ctrl")) << "down lasts one frame";
    EXPECT_TRUE(Input::getKey("left ctrl"));
    Input::pressKey("left ctrl");  // a repeat is no new press
    EXPECT_FALSE(Input::getKeyDown("left ctrl"));
    Input::releaseKey("left ctrl");
    EXPECT_TRUE(Input::getKeyUp("left ctrl"));
    EXPECT_FALSE(Input::getKey("left ctrl"));
    frame();
    EXPECT_FALSE(Input::getKeyUp("left ctrl"));
    EXPECT_FALSE(Input::anyKeyDown());
}

TEST_F(State, TappedKeyIsReleasedInTheNextFrame) {
    frame();
    Input::tapKey("space");
    EXPECT_TRUE(Input::getKeyDown("space"));
    frame();
    EXPECT_FALSE(Input::getKey("space"));
    EXPECT_TRUE(Input::getKeyUp("space"));
}

TEST_F(State, UnknownKeyNameIsFalseAndLoggedOnce) {
    EXPECT_FALSE(Input::pressKey("Space"));
    EXPECT_FALSE(Input::getKey("Space"));
    EXPECT_FALSE(Input::getKeyDown("Space"));
    int n = 0;
    for (auto& l : Log::lines()) n += l == "input: no key named \"Space\"";
    EXPECT_EQ(n, 1);
}

TEST_F(State, HorizontalAxisFromArrowsAndLetters) {
    struct Case {
        std::vector<const char*> held;
        float axis;
    };
    const Case cases[] = {{{}, 0},         {{"right"}, 1},     {{"d"}, 1},          {{"left"}, -1}, {{"a"}, -1},
                          {{"a", "d"}, 0}, {{"left", "d"}, 0}, {{"right", "d"}, 1}, {{"w"}, 0}};
    for (const Case& c : cases) {
        Input::reset();
        for (const char* k : c.held) Input::pressKey(k);
        EXPECT_EQ(Input::getAxisRaw("Horizontal"), c.axis) << (c.held.empty() ? "none" : c.held[0]);
        EXPECT_EQ(VirtualInput::getAxis("Horizontal"), c.axis);
    }
}

TEST_F(State, OnScreenAxisWinsWhileSetAndKeysShowThroughAtZero) {
    Input::pressKey("left");
    VirtualInput::setAxis("Horizontal", 1);
    EXPECT_EQ(VirtualInput::getAxis("Horizontal"), 1);
    frame();
    EXPECT_EQ(VirtualInput::getAxis("Horizontal"), 1) << "kept until set again";
    VirtualInput::setAxis("Horizontal", 0);
    EXPECT_EQ(VirtualInput::getAxis("Horizontal"), -1);
    VirtualInput::setAxis("Horizontal", 3);
    EXPECT_EQ(VirtualInput::onScreenAxis("Horizontal"), 1) << "clamped";
}

TEST_F(State, VirtualJumpFromOnScreenButtonAndKeys) {
    frame();
    EXPECT_FALSE(VirtualInput::getButtonDown("Jump"));
    VirtualInput::setButton("Jump", true);
    EXPECT_TRUE(VirtualInput::getButtonDown("Jump"));
    frame();
    EXPECT_FALSE(VirtualInput::getButtonDown("Jump"));
    EXPECT_TRUE(VirtualInput::getButton("Jump"));
    VirtualInput::setButton("Jump", false);
    EXPECT_TRUE(VirtualInput::getButtonUp("Jump"));
    for (const char* k : {"space", "up", "w"}) {
        frame();
        Input::tapKey(k);
        EXPECT_TRUE(VirtualInput::getButtonDown("Jump")) << k;
    }
    frame();
    Input::tapKey("s");
    EXPECT_FALSE(VirtualInput::getButtonDown("Jump"));
    EXPECT_FALSE(VirtualInput::getButtonDown("Fire"));
    Input::tapKey("space");
    EXPECT_TRUE(Input::getButtonDown("Jump")) << "the keyboard's own Jump button";
}

TEST_F(State, PressConsumedByUiIsNoTap) {
    frame();
    Input::pointerDown(0, {100, 50});
    EXPECT_TRUE(Input::tapThisFrame());
    Input::consumePointer();  // the press landed on a button
    EXPECT_TRUE(Input::getMouseButtonDown(0));
    EXPECT_FALSE(Input::tapThisFrame());
    frame();
    Input::pointerUp(0, {100, 50});
    EXPECT_TRUE(Input::getMouseButtonUp(0));
    frame();
    Input::pointerDown(0, {300, 300});
    EXPECT_TRUE(Input::tapThisFrame()) << "consumed lasts one frame";
    EXPECT_EQ(Input::pointerPosition(), Vec2(300, 300));
}

TEST_F(State, BackButtonIsEscape) {
    frame();
    Input::pressKey("escape");
    EXPECT_TRUE(Input::backPressed());
    frame();
    EXPECT_FALSE(Input::backPressed());
}

TEST_F(State, TextLastsOneFrame) {
    frame();
    Input::addText("ş");
    Input::addText("ı");
    EXPECT_EQ(Input::textThisFrame(), "şı");
    frame();
    EXPECT_EQ(Input::textThisFrame(), "");
}

}  // namespace
}  // namespace pz::test
