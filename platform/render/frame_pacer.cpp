#include "platform/render/frame_pacer.h"

#include <algorithm>

namespace pz {

void FramePacer::presented(double seconds, bool vsyncClaimed, double at) {
    presents_[count_ % presents_.size()] = float(seconds);
    ++count_;
    vsyncClaimed_ = vsyncClaimed;
    if (lastAt_ >= 0) lastGap_ = at - lastAt_;
    lastAt_ = at;
}

bool FramePacer::presentsWait() const {
    int n = std::min<int>(count_, int(presents_.size()));
    if (!vsyncClaimed_ || n < 8 || lastGap_ < 0.8 * period_) return false;
    // A present that waits for the display takes a good share of a period; one that only
    // copies pixels takes a fraction of a millisecond.
    int waited =
        int(std::count_if(presents_.begin(), presents_.begin() + n, [this](float s) { return s >= 0.25 * period_; }));
    return waited * 2 > n;
}

double FramePacer::sleepFor(double now, bool presentedThisFrame) {
    if (presentedThisFrame && presentsWait()) {
        next_ = now;  // the present has already waited for the display
        return 0;
    }
    if (next_ <= 0) next_ = now;
    next_ += period_;
    if (now > next_ + period_) next_ = now;  // far behind: no burst of frames to catch up
    return std::max(0.0, next_ - now);
}

}  // namespace pz
