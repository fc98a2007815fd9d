// The level-end frame: level 21 replayed headless from its recorded run (seed 1) to the finish,
// drawing every frame on the offscreen surface; the frame whose calls open the end panel is
// timed whole (its draw, the save file's checkpoint and last good copy, the score submit),
// beside the frames of flight before it. Median of several runs.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/runtime.h"
#include "platform/engine/entity.h"
#include "platform/render/renderer.h"

namespace {

using Clock = std::chrono::steady_clock;

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

struct Run {
    double endMs = -1;  // -1: the level never ended
    double flightP99Ms = 0;
};

Run once(const std::string& dir, int i) {
    pz::RuntimeOptions o;
    o.seed = 1;
    o.inputScript = std::string(PZ_SOURCE_DIR) + "/bench/presentation/data/level21.txt";
    o.storePath = dir + "/save-" + std::to_string(i) + ".db";
    o.quietLog = true;
    pz::Runtime rt(o);
    rt.scenes.loadNow("21");
    pz::Renderer::current()->setDrawEveryFrame(true);
    pz::Entity* panel = rt.engine.findPath("Canvas/LevelEndPanel");
    std::vector<double> flight;
    Run r;
    for (int f = 0; f < 100 * 60 && panel; ++f) {
        auto t0 = Clock::now();
        rt.frame();
        double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
        if (panel->activeSelf()) {
            r.endMs = ms;
            break;
        }
        if (f > 5 * 60) flight.push_back(ms);
    }
    std::sort(flight.begin(), flight.end());
    if (!flight.empty()) r.flightP99Ms = flight[flight.size() * 99 / 100];
    return r;
}

}  // namespace

int main() {
    std::string dir = std::filesystem::temp_directory_path() / ("pz-bench-level-end-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::vector<double> end, flight;
    for (int i = 0; i < 5; ++i) {
        Run r = once(dir, i);
        if (r.endMs < 0) {
            std::printf(
                "level-end frame: the recorded run of level 21 did not finish; re-record it with "
                "flying_level_bot --gtest_also_run_disabled_tests --gtest_filter='*RecordTheBenchmarkRun*'\n");
            return 1;
        }
        end.push_back(r.endMs);
        flight.push_back(r.flightP99Ms);
    }
    std::filesystem::remove_all(dir);
    std::printf("level-end frame, level 21 (headless, drawn): median %.2f ms, max %.2f ms (target <= 5 ms)\n",
                median(end), *std::max_element(end.begin(), end.end()));
    std::printf("flight frames before it, p99: median %.2f ms (for scale)\n", median(flight));
}
