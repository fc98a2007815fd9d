#include "platform/engine/class_values.h"

#include <vector>

namespace pz {
namespace {
std::vector<std::function<void()>>& resets() {
    static std::vector<std::function<void()>> r;
    return r;
}
}  // namespace

bool ClassValues::add(std::function<void()> reset) {
    resets().push_back(std::move(reset));
    return true;
}

void ClassValues::resetAll() {
    for (auto& r : resets()) r();
}

}  // namespace pz
