#include "app/runtime.h"

#include "platform/anim/anim_components.h"
#include "platform/audio/audio_components.h"
#include "platform/physics/physics_components.h"
#include "platform/render/render_components.h"
#include "platform/scene/registry.h"
#include "platform/tilemap/map_builder.h"
#include "platform/tilemap/tilemap_components.h"
#include "platform/ui/ui_components.h"

#include "ads/odul_defteri.h"
#include "app/share_notice.h"
#include "app/store_notice.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "platform/adservice/ad_service.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_system.h"
#include "platform/engine/app.h"
#include "platform/engine/class_values.h"
#include "platform/engine/layers.h"
#include "platform/engine/log.h"
#include "platform/engine/random.h"
#include "platform/engine/settings.h"
#include "platform/engine/time.h"
#include "platform/input/input.h"
#include "platform/input/input_recorder.h"
#include "platform/input/input_script.h"
#include "platform/input/input_system.h"
#include "platform/physics/physics_world.h"
#include "platform/render/renderer.h"
#include "platform/scene/loader.h"
#include "platform/services/game_services.h"
#include "platform/store/prefs.h"
#include "platform/store/store.h"
#include "platform/tilemap/map_builder.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"
#include "platform/web/web_client.h"

namespace pz {
namespace {
double steadySeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}
}  // namespace

// The platform services the loop drives; their hooks run in the order they are added:
// input first (the ad card may then swallow it), then the services that deliver events,
// physics, sound, the UI and last the drawing.
struct Runtime::Services {
    InputSystem input;
    AdService ads;
    WebClient web;
    GameServices games;
    PhysicsWorld physics;
    AudioSystem audio;
    Renderer renderer;
    UISystem ui{&renderer};

    Services(Engine& engine, const RuntimeOptions& o, const std::string& storePath)
        : web(webSettings(o)),
          games(engine, storePath + ".gameservices.json",
                {{"highScore", Settings::getString("leaderboardHighScoreId", "highScore")},
                 {"LevelCompletion", Settings::getString("leaderboardLevelCompletionId", "LevelCompletion")}}),
          audio(o.headless),
          renderer(rendererOptions(o)) {
        engine.removeSystem(&games);  // re-added below, in loop order
        for (System* s : inLoopOrder()) engine.addSystem(s);
    }
    void detach(Engine& engine) {
        for (System* s : inLoopOrder()) engine.removeSystem(s);
    }
    std::array<System*, 8> inLoopOrder() { return {&input, &ads, &web, &games, &physics, &audio, &ui, &renderer}; }
    static WebSettings webSettings(const RuntimeOptions& o) {
        WebSettings w;
        w.settleEachFrame = o.headless;
        w.connectTimeoutSec = Settings::getFloat("webConnectTimeout", w.connectTimeoutSec);
        w.totalTimeoutSec = Settings::getFloat("webTotalTimeout", w.totalTimeoutSec);
        return w;
    }
    static RendererOptions rendererOptions(const RuntimeOptions& o) {
        RendererOptions r;
        r.headless = o.headless;
        r.width = o.width;
        r.height = o.height;
        std::string choice = Settings::getString("renderer");
        r.software = choice != "accelerated";
        r.chooseByDriver = choice.empty();
        r.frameRate = Settings::getFloat("frameRate", 0);
        return r;
    }
};

std::string Runtime::defaultStorePath() {
    char* dir = SDL_GetPrefPath("PilotZarvok", "pilot-zarvok");
    std::string path = dir ? std::string(dir) + "pilot-zarvok.db" : std::string("pilot-zarvok.db");
    SDL_free(dir);
    return path;
}

Runtime::Runtime(const RuntimeOptions& o) : opt_(o) {
    Log::setQuiet(o.quietLog);
    if (!o.assetsDir.empty()) Assets::setRoot(o.assetsDir);
    Log::write("assets from " + Assets::root());
    ClassValues::resetAll();
    Random::seed(o.seed);

    std::string err;
    Settings::clear();
    if (!Settings::load(Assets::fullPath("settings.json"), o.settingsPath, &err)) Log::write("settings: " + err);

    json layers;
    try {
        layers = readJsonFile(Assets::fullPath("layers.json"));
        std::vector<std::string> names;
        for (auto& n : layers.value("layers", json::array()))
            names.push_back(n.is_string() ? n.get<std::string>() : "");
        Layers::setNames(names);
    } catch (const LoadError& e) {
        Log::write(std::string("layers: ") + e.what());
    }

    Store::Options so;
    so.path = o.storePath.empty() ? defaultStorePath() : o.storePath;
    so.fullSync = Settings::getBool("storeFullSync", false);
    so.log = [](const std::string& l) { Log::write(l); };
    store_ = Store::open(so);
    if (!store_) store_ = Store::inMemory(so);  // the game plays on, saving off (and says so)
    Prefs::attach(store_.get());
    reward_ledger::payPending();  // a reward earned just before a kill is paid now
    scenes.onLoaded([this](const std::string& name) {
        if (store_) store_->checkpointSoon();
        if (services_) services_->renderer.frameStats().beginScene(name, steadySeconds());
    });

    Input::reset();
    AudioClip::registerLoader();
    services_ = std::make_unique<Services>(engine, o, so.path);
    if (layers.is_object() && layers.contains("ignore")) {
        try {
            services_->physics.loadLayerCollisions(layers);
        } catch (const std::exception& e) {
            Log::write(std::string("layers: ") + e.what());
        }
    }
    if (!o.inputScript.empty()) services_->input.setScript(InputScript::load(o.inputScript));
    if (!o.recordPath.empty()) InputRecorder::start(o.recordPath);
    registerAllComponents();
    registerTiledMaps();  // scenes may name a Tiled map
    scenes.readBuildList();
    engine.useWallClock(!o.headless);
    DesktopBridge::desktop().onShared = [this](const DesktopBridge::Share&, bool copied) {
        showShareNotice(engine, copied);
    };
    lastTicks_ = SDL_GetPerformanceCounter();
}

Runtime::~Runtime() {
    if (InputRecorder::recording()) InputRecorder::stop();
    if (!opt_.frameStatsPath.empty()) {
        std::ofstream out(opt_.frameStatsPath, std::ios::trunc);
        out << services_->renderer.frameStats().jsonLines();
        if (!out) Log::write("frame statistics: cannot write " + opt_.frameStatsPath);
    }
    DesktopBridge::desktop().onShared = nullptr;
    engine.clearScene();
    for (Entity* e : engine.roots()) engine.destroyImmediate(*e);
    services_->detach(engine);
    if (store_) store_->checkpoint();
    Prefs::attach(nullptr);
}

int ticksDue(double& debt, double elapsed, double dt) {
    debt = std::min(debt + elapsed, 0.1 + dt);
    int ticks = 0;
    while (debt + 1e-9 >= dt) {
        debt -= dt;
        ++ticks;
    }
    return ticks;
}

void runTicks(Engine& engine, int ticks, float dt, double debt) {
    for (int i = 0; i < ticks; ++i) engine.frame(dt, i + 1 == ticks);
    if (ticks == 0) engine.drawOnly(static_cast<float>(debt));
}

void Runtime::frame() {
    if (opt_.headless) {
        engine.frame(opt_.dt);
    } else {
        // Fixed tick, interpolated drawing: the game advances in whole ticks of dt whatever
        // the display's rate, so what a recording does replays the same in a window. A stall
        // runs at most 0.1 s of ticks (the rest is dropped, as the engine caps a frame).
        uint64_t now = SDL_GetPerformanceCounter();
        double elapsed = double(now - lastTicks_) / double(SDL_GetPerformanceFrequency());
        lastTicks_ = now;
        runTicks(engine, ticksDue(tickDebt_, elapsed, opt_.dt), opt_.dt, tickDebt_);
    }
    // What opening the save had to do is told once; a problem that comes up later, once more.
    const Store::Recovery recovery = recoveryShown_ ? Store::Recovery::none : store_->recovery();
    const Store::Problem problem = storeNoticeShown_ ? Store::Problem::none : store_->problem();
    if (recovery != Store::Recovery::none || problem != Store::Problem::none) {
        recoveryShown_ = true;
        storeNoticeShown_ = storeNoticeShown_ || problem != Store::Problem::none;
        showStoreNotice(engine, recovery, problem, store_->setAsideAs());
    }
    // What a power cut or a kill can take stays bounded: the save file is checkpointed (and a
    // last good copy taken) at scene loads, and here when the game pauses or loses focus; on
    // the engine's worker, so the frame that ends a level does not wait on the disk.
    bool paused = Time::timeScale == 0, focused = App::focused;
    if (store_ && ((paused && !wasPaused_) || (!focused && wasFocused_))) store_->checkpointSoon();
    wasPaused_ = paused;
    wasFocused_ = focused;
}

UISystem& Runtime::ui() const { return services_->ui; }

uint64_t Runtime::stateHash() const {
    uint64_t h = 1469598103934665603ull;
    auto mix = [&h](const void* p, size_t n) {
        auto* b = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    };
    engine.forEachEntity([&](Entity& e) {
        if (e.destroyed()) return;
        std::string path = e.path();
        mix(path.data(), path.size());
        Vec2 p = e.transform.position();
        mix(&p.x, sizeof p.x);
        mix(&p.y, sizeof p.y);
        bool a = e.activeInHierarchy();
        mix(&a, 1);
    });
    // What the screens say (counters, labels) is state too.
    for (Text* t : ui::allTexts()) mix(t->text.data(), t->text.size());
    if (store_)
        for (auto& en : store_->entries()) {
            mix(en.key.data(), en.key.size());
            mix(&en.type, sizeof en.type);
            mix(en.value.data(), en.value.size());
        }
    return h;
}

void registerEngineComponents(Registry& reg) {
    registerTiledMaps();
    registerAnimComponents(reg);
    registerAudioComponents(reg);
    registerPhysicsComponents(reg);
    registerRenderComponents(reg);
    registerTilemapComponents(reg);
    registerUiComponents(reg);
}

}  // namespace pz
