#include "platform/engine/fault_points.h"

#include <algorithm>
#include <charconv>
#include <csignal>
#include <cstdlib>
#include <mutex>

#ifndef PZ_FAULT_POINTS
#define PZ_FAULT_POINTS 1
#endif

namespace pz::faults {
namespace {

struct Armed {
    std::string point;  // empty: nothing armed
    Action action = Action::kill;
    int nth = 1;
    int hits = 0;
};

// The engine's own service: points are reached from the worker too (the store's copy).
std::mutex mutex;
Armed armed;

bool known(std::string_view point) { return std::find(std::begin(kAll), std::end(kAll), point) != std::end(kAll); }

}  // namespace

bool enabled() { return PZ_FAULT_POINTS != 0; }

bool reached(std::string_view point) {
    if (!enabled()) return false;
    Action action;
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (armed.point.empty() || armed.point != point) return false;
        if (++armed.hits != armed.nth) return false;
        action = armed.action;
    }
    if (action == Action::fail) return true;
    std::raise(SIGKILL);
    std::_Exit(128 + SIGKILL);  // not reached
}

void arm(std::string_view point, Action action, int nth) {
    std::lock_guard<std::mutex> lock(mutex);
    armed = Armed{std::string(point), action, std::max(nth, 1), 0};
}

void disarm() {
    std::lock_guard<std::mutex> lock(mutex);
    armed = Armed{};
}

int hits(std::string_view point) {
    std::lock_guard<std::mutex> lock(mutex);
    return armed.point == point ? armed.hits : 0;
}

bool armFromText(std::string_view text, std::string& error) {
    Action action = Action::kill;
    if (size_t colon = text.rfind(':'); colon != std::string_view::npos) {
        std::string_view what = text.substr(colon + 1);
        if (what == "kill") {
            action = Action::kill;
        } else if (what == "fail") {
            action = Action::fail;
        } else {
            error = "fault point \"" + std::string(text) + "\": the action must be kill or fail";
            return false;
        }
        text = text.substr(0, colon);
    }
    int nth = 1;
    if (size_t at = text.find('@'); at != std::string_view::npos) {
        std::string_view count = text.substr(at + 1);
        auto [end, ec] = std::from_chars(count.data(), count.data() + count.size(), nth);
        if (ec != std::errc() || end != count.data() + count.size() || nth < 1) {
            error = "fault point \"" + std::string(text) + "\": the count after @ must be a whole number from 1";
            return false;
        }
        text = text.substr(0, at);
    }
    if (!known(text)) {
        error = "fault point \"" + std::string(text) + "\" is not a point of the engine";
        return false;
    }
    arm(text, action, nth);
    return true;
}

bool armFromEnvironment(std::string& error) {
    if (!enabled()) return true;
    const char* v = std::getenv("PZ_FAULT_POINT");
    if (!v || !*v) return true;
    return armFromText(v, error);
}

}  // namespace pz::faults
