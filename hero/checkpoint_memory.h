#pragma once
// The last checkpoint the hero touched in this visit of a level. With the checkpoint assist a
// death's reload starts the hero there; any other load of the level (from a menu, a door) is a
// new visit and starts at the beginning. Kept for the run of the app, not in the store.
#include <optional>
#include <string>

#include "platform/engine/math.h"

struct CheckpointMemory {
    static void reached(const std::string& scene, pz::Vec2 at);
    /// The hero died: the next load of `scene` continues this visit.
    static void reloadAfterDeath(const std::string& scene);
    /// Called by the hero at the start of a level: the checkpoint to start at, when this
    /// start is a death's reload of the same visit. Any other start forgets the visit.
    static std::optional<pz::Vec2> respawnPoint(const std::string& scene);
};
