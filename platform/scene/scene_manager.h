#pragma once
// Scenes by name or build number (assets/scenes/build.json, which also names the scene that a
// number past the list loads). A load replaces the current scene at the end of the frame;
// entities kept across loads stay.
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/engine.h"

namespace pz {

class SceneManager : public System {
  public:
    explicit SceneManager(Engine& engine);
    ~SceneManager() override;
    static SceneManager* current();

    /// Reads the build list; throws LoadError.
    void readBuildList(const std::string& file = "scenes/build.json");
    const std::vector<std::string>& buildList() const { return build_; }
    /// -1 when not in the build list.
    int buildIndexOf(const std::string& name) const;

    /// Replaces the scene at the end of this frame.
    void loadScene(const std::string& name);
    /// A number outside the list loads the list's "fallback" scene (none: the scene stays).
    void loadScene(int buildIndex);
    const std::string& fallbackScene() const { return fallback_; }
    /// Replaces the scene now (start-up and tests); throws LoadError and keeps the old scene.
    void loadNow(const std::string& name);

    const std::string& activeName() const { return active_; }
    int activeBuildIndex() const { return buildIndexOf(active_); }
    bool loadPending() const { return !pending_.empty(); }

    /// Called after every load (the store checkpoints, the ad service re-shows its banner...).
    void onLoaded(std::function<void(const std::string&)> fn) { listeners_.push_back(std::move(fn)); }

    void endFrame() override;

  private:
    Engine& engine_;
    std::vector<std::string> build_;
    std::string fallback_;
    std::string active_;
    std::string pending_;
    std::vector<std::function<void(const std::string&)>> listeners_;
};

}  // namespace pz
