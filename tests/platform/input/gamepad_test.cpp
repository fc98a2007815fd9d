// SDL game-controller buttons as our key names, the stick's dead zone, and the pad on the
// horizontal axis beside the keyboard.
#include <gtest/gtest.h>

#include <SDL.h>

#include "platform/input/input.h"
#include "platform/input/input_system.h"

namespace pz {
namespace {

TEST(Gamepad, ButtonsAreKeysAndTheStickWalksOutsideItsDeadZone) {
    const std::pair<int, const char*> buttons[] = {
        {SDL_CONTROLLER_BUTTON_A, "pad a"},
        {SDL_CONTROLLER_BUTTON_B, "pad b"},
        {SDL_CONTROLLER_BUTTON_X, "pad x"},
        {SDL_CONTROLLER_BUTTON_Y, "pad y"},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, "pad left"},
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, "pad right"},
        {SDL_CONTROLLER_BUTTON_GUIDE, ""},
    };
    for (auto [b, name] : buttons) {
        EXPECT_EQ(padKeyName(b), name);
        if (*name) {
            EXPECT_TRUE(Input::isKey(name)) << name;
        }
    }
    const std::pair<int, float> stick[] = {{0, 0}, {6000, 0}, {-6000, 0}, {16384, 0.5f}, {32767, 1}, {-32768, -1}};
    for (auto [raw, v] : stick) EXPECT_NEAR(padStickValue(raw), v, 1e-3f) << raw;

    Input::reset();
    Input::setPadStickX(0.5f);
    EXPECT_FLOAT_EQ(Input::getAxisRaw("Horizontal"), 0.5f);
    Input::pressKey("pad left");  // the d-pad wins over the stick
    EXPECT_FLOAT_EQ(Input::getAxisRaw("Horizontal"), -1);
    Input::reset();
    EXPECT_FLOAT_EQ(Input::getAxisRaw("Horizontal"), 0);
}

}  // namespace
}  // namespace pz
