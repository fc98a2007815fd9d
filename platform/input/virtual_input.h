#pragma once
// The on-screen input layer: axes and buttons that on-screen controls (arrows, a joystick, a
// jump button) drive, read by the game the same way whether a finger or a key moved them.
//
// An axis keeps the value last set until it is set again; while it is 0 the keyboard axis of
// the same name shows through, so keys work beside the on-screen controls. A button's "down
// this frame" is also true when its keys went down: "Jump" is "space", "up" and "w".
#include <string>
#include <string_view>

namespace pz {

class VirtualInput {
  public:
    static void setAxis(std::string_view axis, float value);
    /// The on-screen value when it is not 0, else Input::getAxisRaw(axis).
    static float getAxis(std::string_view axis);
    /// The on-screen value alone.
    static float onScreenAxis(std::string_view axis);

    /// Press (down = true) or release an on-screen button; repeats of the same state are ignored.
    static void setButton(std::string_view button, bool down);
    static bool getButton(std::string_view button);
    static bool getButtonDown(std::string_view button);
    static bool getButtonUp(std::string_view button);

    /// Called by Input::newFrame and Input::reset.
    static void newFrame();
    static void reset();
};

}  // namespace pz
