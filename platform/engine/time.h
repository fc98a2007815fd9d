#pragma once
// Game time, owned by the engine's loop. Seconds throughout.

namespace pz {

struct Time {
    /// 0 freezes physics, scaled timers and scaled waits; frames, UI and real-time waits go on.
    static float timeScale;
    /// Scaled seconds of the current frame.
    static float deltaTime;
    static float unscaledDeltaTime;
    /// The physics step (0.02 s of scaled time).
    static float fixedDeltaTime;
    /// Scaled seconds since start.
    static double time;
    /// Real seconds since start: the wall clock in a window; headless, the sum of the frame
    /// times, so runs replay.
    static double realtimeSinceStartup;
    /// Real seconds of frame logic run: the sum of the ticks' (capped) frame times. Headless it
    /// equals realtimeSinceStartup; in a window it advances by the fixed tick, so input scripts
    /// keyed to it land on the tick they were recorded at.
    static double tickTime;
    /// Scaled seconds since the current scene was loaded.
    static double timeSinceLevelLoad();
    static double levelLoadTime;
    static long frameCount;
    static void reset();
};

}  // namespace pz
