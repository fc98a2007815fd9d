#pragma once
// Paces a windowed loop to the display's rate by the clock. A renderer's vsync flag is not
// trusted (SDL's software renderer reports one and its present returns at once): the pacer
// watches how long presents take and sleeps to the next tick unless they really wait.
#include <array>

namespace pz {

class FramePacer {
  public:
    explicit FramePacer(double period = 1.0 / 60.0) : period_(period) {}
    double period() const { return period_; }

    /// A present took `seconds`, ending at `at`; `vsyncClaimed` is what the renderer says of
    /// itself.
    void presented(double seconds, bool vsyncClaimed, double at);
    /// True once most recent presents waited for the display (and the renderer claims vsync),
    /// and presents still come no faster than the display's rate: slow presents of a busy
    /// display server that do not wait for it would let the loop run unpaced.
    bool presentsWait() const;
    /// At `now` (seconds, any steady clock), the frame's work is done: how long to sleep so it
    /// ends on the next tick. Ticks are a fixed grid, so sleeps do not drift; a frame that ran
    /// late is caught up, and a stall of more than a period starts the grid afresh.
    double sleepFor(double now, bool presentedThisFrame);

  private:
    double period_;
    double next_ = 0;
    std::array<float, 16> presents_{};  // the last presents' durations, a ring
    int count_ = 0;
    bool vsyncClaimed_ = false;
    double lastAt_ = -1, lastGap_ = 0;
};

}  // namespace pz
