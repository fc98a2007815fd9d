#pragma once
// The flying hero's flap press: a tap that no UI control took, Space, or the gamepad's A. The
// hero flaps on it, and a level that waits for its first flap (the easy start) starts on it.
#include "platform/input/input.h"

inline bool flapPressed() {
    // Under a full-screen ad nothing reaches the level.
    if (pz::Input::blocked()) return false;
    return pz::Input::tapThisFrame() || pz::Input::getKeyDown("space") || pz::Input::getKeyDown("pad a");
}
