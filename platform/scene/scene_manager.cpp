#include "platform/scene/scene_manager.h"

#include "platform/engine/log.h"
#include "platform/engine/outside_text.h"
#include "platform/engine/time.h"
#include "platform/scene/asset_path.h"
#include "platform/scene/loader.h"

namespace pz {
namespace {
SceneManager* g_manager = nullptr;
}  // namespace

SceneManager::SceneManager(Engine& engine) : engine_(engine) {
    g_manager = this;
    engine_.addSystem(this);
}

SceneManager::~SceneManager() {
    engine_.removeSystem(this);
    if (g_manager == this) g_manager = nullptr;
}

SceneManager* SceneManager::current() { return g_manager; }

void SceneManager::readBuildList(const std::string& file) {
    std::string path = Assets::fullPath(file);
    json doc = readJsonFile(path);
    checkTopLevel(doc, path, {"scenes", "fallback"});
    if (!doc.contains("scenes") || !doc["scenes"].is_array())
        throw LoadError(path + ": expected {\"version\": 1, \"scenes\": [names]}");
    build_.clear();
    for (auto& s : doc["scenes"]) {
        if (!s.is_string()) throw LoadError(path + ": scene names must be strings");
        build_.push_back(s.get<std::string>());
    }
    // The scene a load past the last build number goes to (the game's main menu).
    fallback_.clear();
    if (doc.contains("fallback")) {
        if (!doc["fallback"].is_string() || buildIndexOf(doc["fallback"].get<std::string>()) < 0)
            throw LoadError(path + ": \"fallback\" must name a scene of the list");
        fallback_ = doc["fallback"].get<std::string>();
    }
}

int SceneManager::buildIndexOf(const std::string& name) const {
    for (size_t i = 0; i < build_.size(); ++i)
        if (build_[i] == name) return static_cast<int>(i);
    return -1;
}

void SceneManager::loadScene(const std::string& name) { pending_ = name; }

void SceneManager::loadScene(int buildIndex) {
    if (buildIndex >= 0 && buildIndex < static_cast<int>(build_.size())) {
        pending_ = build_[buildIndex];
    } else if (!fallback_.empty()) {
        Log::write("scene number " + std::to_string(buildIndex) + " is not in the build; loading " + fallback_);
        pending_ = fallback_;
    } else {
        Log::write("scene number " + std::to_string(buildIndex) + " is not in the build and it names no fallback");
    }
}

void SceneManager::loadNow(const std::string& name) {
    if (name.empty() || name.find("..") != std::string::npos || name.find('/') != std::string::npos)
        throw LoadError("scene \"" + name + "\": not a scene name");
    // The new scene is built and checked before the old one goes, so a broken file keeps
    // the player where they were.
    std::vector<Entity*> fresh;
    {
        std::vector<EntityRef> old;
        for (Entity* e : engine_.roots())
            if (!e->keepAcrossLoads) old.push_back(EntityRef(e));
        std::string file;
        try {
            file = assetPath("scenes/" + name + ".json");
        } catch (const AssetPathError& e) {
            throw LoadError("scene \"" + validUtf8(name) + "\": " + e.what());
        }
        fresh = buildSceneFile(file);
        std::vector<Entity*> gone;
        for (EntityRef r : old)
            if (Entity* e = r.get()) gone.push_back(e);
        engine_.destroyImmediate(gone);
    }
    active_ = name;
    Log::write("scene: loaded " + name);
    Time::levelLoadTime = Time::time;
    for (Entity* e : fresh) engine_.awaken(*e);
    for (auto& l : listeners_) l(name);
}

void SceneManager::endFrame() {
    if (pending_.empty()) return;
    std::string name = std::move(pending_);
    pending_.clear();
    try {
        loadNow(name);
    } catch (const LoadError& e) {
        Log::write(std::string("scene load failed: ") + e.what());
    }
}

}  // namespace pz
