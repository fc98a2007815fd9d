#include "app/runtime.h"

#include <SDL.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <stdexcept>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_system.h"
#include "platform/engine/class_values.h"
#include "platform/input/input.h"
#include "platform/input/input_recorder.h"
#include "platform/input/input_script.h"
#include "platform/input/input_system.h"
#include "platform/engine/layers.h"
#include "platform/engine/log.h"
#include "platform/engine/random.h"
#include "platform/engine/settings.h"
#include "platform/scene/loader.h"
#include "platform/store/prefs.h"
#include "platform/store/store.h"

namespace pz {

// The platform services the loop drives; their hooks run in the order they are added.
struct Runtime::Services {
    InputSystem input;
    AudioSystem audio;

    Services(Engine& engine, const RuntimeOptions& o) : audio(o.headless) {
        engine.addSystem(&input);
        engine.addSystem(&audio);
    }
    void detach(Engine& engine) {
        engine.removeSystem(&audio);
        engine.removeSystem(&input);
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
    ClassValues::resetAll();
    Random::seed(o.seed);

    std::string err;
    Settings::clear();
    if (!Settings::load(Assets::fullPath("settings.json"), o.settingsPath, &err)) Log::write("settings: " + err);

    try {
        json layers = readJsonFile(Assets::fullPath("layers.json"));
        std::vector<std::string> names;
        for (auto& n : layers.value("layers", json::array())) names.push_back(n.is_string() ? n.get<std::string>() : "");
        Layers::setNames(names);
    } catch (const LoadError& e) {
        Log::write(std::string("layers: ") + e.what());
    }

    Store::Options so;
    so.path = o.storePath.empty() ? defaultStorePath() : o.storePath;
    so.fullSync = Settings::getBool("storeFullSync", false);
    so.log = [](const std::string& l) { Log::write(l); };
    store_ = Store::open(so);
    Prefs::attach(store_.get());
    scenes.onLoaded([this](const std::string&) {
        if (store_) store_->checkpoint();
    });

    Input::reset();
    AudioClip::registerLoader();
    services_ = std::make_unique<Services>(engine, o);
    if (!o.inputScript.empty()) services_->input.setScript(InputScript::load(o.inputScript));
    if (!o.recordPath.empty()) InputRecorder::start(o.recordPath);
    registerAllComponents();
    scenes.readBuildList();
    lastTicks_ = SDL_GetPerformanceCounter();
}

Runtime::~Runtime() {
    if (InputRecorder::recording()) InputRecorder::stop();
    engine.clearScene();
    for (Entity* e : engine.roots()) engine.destroyImmediate(*e);
    services_->detach(engine);
    if (store_) store_->checkpoint();
    Prefs::attach(nullptr);
}

void Runtime::frame() {
    float dt = opt_.dt;
    if (!opt_.headless) {
        uint64_t now = SDL_GetPerformanceCounter();
        dt = static_cast<float>(double(now - lastTicks_) / double(SDL_GetPerformanceFrequency()));
        lastTicks_ = now;
    }
    engine.frame(dt);
}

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
    if (store_)
        for (auto& en : store_->entries()) {
            mix(en.key.data(), en.key.size());
            mix(&en.type, sizeof en.type);
            mix(en.value.data(), en.value.size());
        }
    return h;
}

}  // namespace pz
