#include "hero/checkpoint_memory.h"

#include "platform/engine/class_values.h"

namespace {
struct Visit {
    std::string scene;
    std::optional<pz::Vec2> checkpoint;
    bool reloading = false;
};
Visit g_visit;
const bool kSifirla = pz::ClassValues::add([] { g_visit = {}; });
}  // namespace

void CheckpointMemory::reached(const std::string& scene, pz::Vec2 at) {
    if (g_visit.scene != scene) g_visit = {scene, {}, false};
    g_visit.checkpoint = at;
}

void CheckpointMemory::reloadAfterDeath(const std::string& scene) {
    if (g_visit.scene != scene) g_visit = {scene, {}, false};
    g_visit.reloading = true;
}

std::optional<pz::Vec2> CheckpointMemory::respawnPoint(const std::string& scene) {
    bool continues = g_visit.reloading && g_visit.scene == scene;
    g_visit.reloading = false;
    if (!continues) {
        g_visit = {scene, {}, false};
        return std::nullopt;
    }
    return g_visit.checkpoint;
}
