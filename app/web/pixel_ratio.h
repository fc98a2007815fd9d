#pragma once
// How many device pixels the page draws per CSS pixel, and when it draws fewer. Plain C++ (no
// browser calls) so the rule is tested natively.
#include <algorithm>
#include <vector>

namespace pz {

/// Device pixels drawn per CSS pixel at most. A phone's ratio of 3 would draw 9 times the
/// pixels of its CSS size; 2 (4 times) keeps text and sprites sharp.
inline constexpr double kMaxPixelRatio = 2.0;
/// Frames slower than this on average lower the cap.
inline constexpr double kSlowFrameRate = 50.0;
/// So do frames late for the display (half as long again as the usual, median, one), when more
/// than this share of them are: drawing fewer pixels is what keeps a busy GPU in time.
inline constexpr double kLateFrameShare = 0.05;
/// Frame gaps judged at once (about two seconds of play).
inline constexpr int kRatioWindow = 120;

/// The cap after a window of frame gaps (seconds): half a pixel lower, to 1 at the least, when
/// the frames came slow or late; else `cap`.
inline double nextRatioCap(double cap, std::vector<double> gaps) {
    if (gaps.empty() || cap <= 1) return cap;
    double sum = 0;
    for (double g : gaps) sum += g;
    const bool slow = sum / gaps.size() > 1 / kSlowFrameRate;
    std::nth_element(gaps.begin(), gaps.begin() + gaps.size() / 2, gaps.end());
    const double usual = gaps[gaps.size() / 2];
    const auto late = std::count_if(gaps.begin(), gaps.end(), [&](double g) { return g > usual * 1.5; });
    if (!slow && late <= kLateFrameShare * gaps.size()) return cap;
    return std::max(1.0, cap - 0.5);
}

}  // namespace pz
