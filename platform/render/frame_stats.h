#pragma once
// Frame statistics a player can ask for (--frame-stats FILE): per scene, the frames shown, the
// work of a frame (the loop without its pacing sleep) and the gaps between presents, from one
// second after the scene's load on (the load and its first frames are not play). Every gap
// between two presents counts as the display saw it, one over frames left undrawn (nothing
// changed) too; the time of those is also given apart (still_seconds), and frames a second
// are the presents over the clock's time. Late frames are counted two ways: gaps over 1.5 display periods, and gaps
// over 25 ms (so figures at 120 Hz read as at 60). Each drawn frame also reports the pixels it
// wrote, as a multiple of the window's area (1: every pixel once), and how much of that went
// through a tinted copy. One JSON line a scene, scenes in the order first
// seen; a scene loaded again adds to its line.
#include <string>
#include <vector>

namespace pz {

class FrameStats {
  public:
    /// A gap longer than 1.5 display periods is a frame the display showed twice.
    explicit FrameStats(double period = 1.0 / 60.0) : period_(period) {}
    void setPeriod(double p) { period_ = p; }

    /// Times are seconds on one steady clock.
    void beginScene(const std::string& name, double now);
    void frameWork(double seconds, double now);
    void presented(double now);
    /// A frame left undrawn because nothing on screen changed.
    void still() { stillSincePresent_ = true; }
    /// A drawn frame wrote `windowAreas` times the window's pixels, `modulatedAreas` of them
    /// through tinted copies (SDL's slowest software path).
    void pixelsWritten(double windowAreas, double now, double modulatedAreas = 0);

    struct Figures {
        double p50 = 0, p99 = 0, max = 0;  // milliseconds
    };
    struct Scene {
        std::string name;
        std::vector<float> work, intervals;  // seconds
        long shown = 0;
        double seconds = 0;         // measured span
        double stillSeconds = 0;    // of it, gaps with nothing to draw
        double presentSeconds = 0;  // from the first present to the last, over every visit
        long longIntervals = 0;
        long intervalsOver25ms = 0;
        double pixelAreas = 0, pixelAreasMax = 0;  // summed over the drawn frames, and the most
        double modulatedAreas = 0, modulatedAreasMax = 0;
        long pixelFrames = 0;
        double firstWork = -1;  // seconds: the first frame after the first visit's load
    };
    const std::vector<Scene>& scenes() const { return scenes_; }
    /// Nearest-rank percentile of `v` (seconds) in milliseconds.
    static Figures figures(std::vector<float> v);
    /// One line of JSON per scene, each ending in a newline.
    std::string jsonLines() const;

  private:
    static constexpr double kSettle = 1.0;
    static constexpr double kLateGap = 0.025;
    Scene* current();
    std::vector<Scene> scenes_;
    int current_ = -1;
    double period_;
    double sceneStart_ = 0, lastPresent_ = -1, lastMeasured_ = -1;
    bool stillSincePresent_ = false;
};

}  // namespace pz
