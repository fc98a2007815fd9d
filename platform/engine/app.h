#pragma once
// App-level requests the game makes of the platform.

namespace pz {

struct App {
    enum SleepTimeout { NeverSleep = -1, SystemSetting = -2 };
    /// The screen's sleep time-out: NeverSleep, SystemSetting or seconds.
    static int sleepTimeout;
    static bool quitRequested;
    /// Focus of the window (false while the app is in the background).
    static bool focused;
    /// The window fills the screen (the renderer follows this flag; no effect headless).
    static bool fullscreen;
    static void quit() { quitRequested = true; }
    static void reset() {
        sleepTimeout = SystemSetting;
        quitRequested = false;
        focused = true;
        fullscreen = false;
    }
};

}  // namespace pz
