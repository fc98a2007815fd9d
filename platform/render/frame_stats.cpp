#include "platform/render/frame_stats.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

namespace pz {

void FrameStats::beginScene(const std::string& name, double now) {
    auto it = std::find_if(scenes_.begin(), scenes_.end(), [&](const Scene& s) { return s.name == name; });
    if (it == scenes_.end()) {
        scenes_.push_back({});
        scenes_.back().name = name;
        it = scenes_.end() - 1;
    }
    current_ = int(it - scenes_.begin());
    sceneStart_ = now;
    lastPresent_ = lastMeasured_ = -1;  // no gap spans two scenes
    stillSincePresent_ = false;
}

FrameStats::Scene* FrameStats::current() { return current_ >= 0 ? &scenes_[size_t(current_)] : nullptr; }

void FrameStats::frameWork(double seconds, double now) {
    Scene* s = current();
    // The first frame after the load, without the load itself (the frame began before it).
    if (s && s->firstWork < 0) s->firstWork = std::min(seconds, now - sceneStart_);
    if (!s || now - sceneStart_ < kSettle) return;
    s->work.push_back(float(seconds));
    if (lastMeasured_ >= 0) s->seconds += now - lastMeasured_;
    lastMeasured_ = now;
}

void FrameStats::presented(double now) {
    Scene* s = current();
    if (!s || now - sceneStart_ < kSettle) return;
    ++s->shown;
    if (lastPresent_ >= 0) {
        // A gap over skipped frames is as long as the display saw it: counted like any other,
        // and its time kept apart too, to tell a still screen from a slow one.
        double gap = now - lastPresent_;
        if (stillSincePresent_) s->stillSeconds += gap;
        s->presentSeconds += gap;
        s->intervals.push_back(float(gap));
        if (gap > 1.5 * period_) ++s->longIntervals;
        if (gap > kLateGap) ++s->intervalsOver25ms;
    }
    lastPresent_ = now;
    stillSincePresent_ = false;
}

void FrameStats::pixelsWritten(double windowAreas, double now, double modulatedAreas) {
    Scene* s = current();
    if (!s || now - sceneStart_ < kSettle) return;
    s->pixelAreas += windowAreas;
    s->pixelAreasMax = std::max(s->pixelAreasMax, windowAreas);
    s->modulatedAreas += modulatedAreas;
    s->modulatedAreasMax = std::max(s->modulatedAreasMax, modulatedAreas);
    ++s->pixelFrames;
}

FrameStats::Figures FrameStats::figures(std::vector<float> v) {
    Figures f;
    if (v.empty()) return f;
    std::sort(v.begin(), v.end());
    auto rank = [&](double q) { return double(v[size_t(std::max(0.0, std::ceil(q * double(v.size())) - 1))]) * 1000; };
    f.p50 = rank(0.50);
    f.p99 = rank(0.99);
    f.max = double(v.back()) * 1000;
    return f;
}

std::string FrameStats::jsonLines() const {
    auto ms = [](const Figures& f) {
        auto r = [](double x) { return std::round(x * 1000) / 1000; };
        return nlohmann::json{{"p50", r(f.p50)}, {"p99", r(f.p99)}, {"max", r(f.max)}};
    };
    std::string out;
    for (const Scene& s : scenes_) {
        nlohmann::json j;
        j["scene"] = s.name;
        j["seconds"] = std::round(s.seconds * 1000) / 1000;
        j["frames_shown"] = s.shown;
        j["still_seconds"] = std::round(s.stillSeconds * 1000) / 1000;
        // Presents over the clock's time between the first and the last of them.
        j["shown_per_second"] =
            s.presentSeconds > 0 ? std::round(double(s.intervals.size()) / s.presentSeconds * 100) / 100 : 0.0;
        j["display_hz"] = std::round(1 / period_ * 100) / 100;
        j["work_ms"] = ms(figures(s.work));
        j["first_frame_work_ms"] = s.firstWork >= 0 ? std::round(s.firstWork * 1e6) / 1000 : 0.0;
        j["present_interval_ms"] = ms(figures(s.intervals));
        j["intervals"] = s.intervals.size();
        j["intervals_over_1_5_periods"] = s.longIntervals;
        j["intervals_over_25_ms"] = s.intervalsOver25ms;
        auto r2 = [](double x) { return std::round(x * 100) / 100; };
        auto mean = [&](double sum) { return s.pixelFrames ? r2(sum / double(s.pixelFrames)) : 0.0; };
        j["pixels_written_per_frame"] = {{"mean", mean(s.pixelAreas)}, {"max", r2(s.pixelAreasMax)}};
        j["tinted_per_frame"] = {{"mean", mean(s.modulatedAreas)}, {"max", r2(s.modulatedAreasMax)}};
        out += j.dump() + "\n";
    }
    return out;
}

}  // namespace pz
