#pragma once
// What the player does, as the game polls it: keyboard keys by name ("space", "left ctrl",
// "a", ...), the primary pointer (left mouse button or the first finger, in window pixels),
// the horizontal axis, typed text and the phone's back button (Escape). Several fingers at once
// are listed in pointers(), for the UI and the on-screen controls.
//
// Per-frame states ("down this frame", "up this frame") are cleared by newFrame(), which the
// InputSystem calls at the start of every frame before it polls SDL and plays the input
// script. Events arrive through the press/release calls below, from SDL, scripts and tests.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/math.h"

namespace pz {

class Input {
  public:
    // ---- keyboard ----
    static bool getKey(std::string_view key);      // held
    static bool getKeyDown(std::string_view key);  // went down this frame
    static bool getKeyUp(std::string_view key);    // went up this frame
    /// A key name we know ("space", "left ctrl", "a"–"z", "0"–"9", "left", "escape", "f1", ...).
    static bool isKey(std::string_view name);
    /// Any key or pointer button went down this frame.
    static bool anyKeyDown();
    /// The phone's back button (Escape on the desktop) went down this frame.
    static bool backPressed();

    /// Presses kept for the physics step: the key went down since the last physics step.
    /// A press made while the time scale is 0 is not kept (nothing pressed under a pause
    /// replays on resume).
    static bool getKeyStepDown(std::string_view key);
    /// Held now, or pressed (and perhaps released) since the last physics step.
    static bool getKeyStep(std::string_view key);
    /// Called after every physics step: the kept presses are consumed.
    static void stepConsumed();

    // ---- gamepad (SDL's game controller): buttons are keys "pad a", "pad b", "pad x",
    // "pad y", "pad start", "pad back", "pad left", "pad right", "pad up", "pad down"; the left
    // stick is an axis ----
    /// The left stick's x, -1 to 1, 0 inside the dead zone.
    static void setPadStickX(float x);
    static float padStickX();

    /// -1 to 1: "Horizontal" from left/right, a/d, the pad's d-pad and stick; "Vertical" from
    /// down/up and s/w.
    static float getAxisRaw(std::string_view axis);
    /// The same, unsmoothed.
    static float getAxis(std::string_view axis) { return getAxisRaw(axis); }
    /// Named buttons of the keyboard: "Jump" is "space".
    static bool getButton(std::string_view button);
    static bool getButtonDown(std::string_view button);
    static bool getButtonUp(std::string_view button);

    // ---- pointer: button 0 is the primary (left mouse or a touch), 1 right, 2 middle ----
    static bool getMouseButton(int button);
    static bool getMouseButtonDown(int button);
    static bool getMouseButtonUp(int button);
    static Vec2 pointerPosition();
    /// The UI calls this when a pointer press lands on one of its controls.
    static void consumePointer();
    static bool pointerConsumed();
    /// The game's tap: the primary pointer went down this frame and no UI control took it.
    static bool tapThisFrame();

    /// A finger has touched the screen in this run, or the device has a touch screen.
    static bool touchSeen();
    static void setTouchSeen(bool on);

    // ---- every pointer at once: the mouse's left button and each finger on the screen ----
    struct Pointer {
        bool finger = false;
        std::int64_t id = 0;  // the finger's id (0 for the mouse)
        /// The primary pointer: the mouse, or the first finger down while no other was.
        bool primary = false;
        Vec2 position;
        bool held = false;  // down now
        bool down = false;  // went down this frame
        bool up = false;    // went up this frame
    };
    /// The pointers held now or let go this frame, in the order they went down.
    static const std::vector<Pointer>& pointers();
    /// Finger events, in window pixels. The first finger down while no pointer holds button 0
    /// also works button 0 and the pointer position, as the mouse does.
    static void fingerDown(std::int64_t id, Vec2 pos);
    static void fingerMove(std::int64_t id, Vec2 pos);
    static void fingerUp(std::int64_t id, Vec2 pos);

    /// Text typed this frame (UTF-8).
    static const std::string& textThisFrame();
    /// Mouse wheel this frame, in notches (positive: away from the user, i.e. scroll up).
    static float wheel();
    static void addWheel(float notches);

    // ---- window ----
    static Vec2 screenSize();
    static void setScreenSize(int w, int h);
    /// Called with the new size whenever the window is resized.
    static std::vector<std::function<void(int w, int h)>> onWindowResized;

    // ---- events (SDL, input scripts, tests) ----
    /// Unknown key names are ignored (false); every known press is recorded.
    static bool pressKey(std::string_view key);
    static bool releaseKey(std::string_view key);
    /// Press now, release at the start of the next frame.
    static bool tapKey(std::string_view key);
    static void pointerMove(Vec2 pos);
    static void pointerDown(int button, Vec2 pos);
    static void pointerUp(int button, Vec2 pos);
    /// Primary pointer down now at pos, up at the start of the next frame.
    static void tap(Vec2 pos);
    static void addText(std::string_view utf8);
    /// A key with no name of ours (still counts for anyKeyDown).
    static void otherKeyPressed();

    /// Starts a frame: clears this-frame states and applies releases queued for it.
    static void newFrame();
    /// Everything released and cleared (tests, app restart); also lifts a block.
    static void reset();
    /// While set (a full-screen ad covers the game), an input script's click and type lines are
    /// refused as well, since they reach the UI without going through the pointer.
    static void setBlocked(bool on);
    static bool blocked();
};

}  // namespace pz
