#pragma once
// The game's runtime: the engine with every platform service plugged in, the store and the
// settings. main() and the test harness both build one, so tests run what players run.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/engine/engine.h"
#include "platform/scene/scene_manager.h"

namespace pz {

class Registry;

class Store;
class UISystem;

struct RuntimeOptions {
    bool headless = true;
    uint64_t seed = 1;
    /// The frame logic's fixed tick in seconds: headless, every frame is one tick; in a window
    /// the clock's time is run as whole ticks and the drawing placed between them.
    float dt = 1.f / 60.f;
    /// Empty: the user's data folder (pilot-zarvok.db there).
    std::string storePath;
    /// Empty: assets/settings.json only. Else a user settings file over it.
    std::string settingsPath;
    std::string assetsDir;  // empty: the built-in default
    std::string inputScript;
    std::string recordPath;
    int width = 1280, height = 720;
    bool quietLog = false;
    /// Non-empty: frame statistics written here at exit, one JSON line a scene.
    std::string frameStatsPath;
};

class Runtime {
  public:
    explicit Runtime(const RuntimeOptions& o);
    ~Runtime();

    Engine engine;
    SceneManager scenes{engine};
    Store* store() const { return store_.get(); }
    const RuntimeOptions& options() const { return opt_; }
    /// The UI service (layout and hit tests, for tests that look at the screen).
    UISystem& ui() const;

    /// One frame: headless, one tick of dt; in a window, as many ticks of dt as the clock's
    /// time since the last frame holds (none or several), then one interpolated draw.
    void frame();
    /// Hash over every entity's path and world position and the store's contents.
    uint64_t stateHash() const;
    /// The default save file: SDL's per-user data folder.
    static std::string defaultStorePath();

  private:
    struct Services;
    RuntimeOptions opt_;
    std::unique_ptr<Store> store_;
    std::unique_ptr<Services> services_;
    uint64_t lastTicks_ = 0;
    double tickDebt_ = 0;  // clock time not yet run as a tick (windowed)
    bool wasPaused_ = false, wasFocused_ = true;
    bool storeNoticeShown_ = false;
    bool recoveryShown_ = false;
};

/// The whole ticks of `dt` a windowed frame runs after `elapsed` seconds of the clock; `debt`
/// carries the clock time not yet run to the next frame. A stall runs at most 0.1 s of ticks
/// (and the tick in progress): the rest is dropped.
int ticksDue(double& debt, double elapsed, double dt);
/// Runs `ticks` ticks of `dt` and draws once, after the last; with none due, draws the world
/// `debt` seconds past the last tick.
void runTicks(Engine& engine, int ticks, float dt, double debt);

/// Registers every component type a scene may name: app/registry.cpp in the program; a
/// folder's tests bring their own (tests/support/folder_components.cpp).
void registerAllComponents();
/// The engine's own components and the Tiled map loader, first in every registration.
void registerEngineComponents(Registry& reg);

}  // namespace pz
