#pragma once
// The headless harness: a real Runtime (engine, services, store on a temp file) that tests
// step frame by frame, with helpers to reach entities, the store and the log.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "app/runtime.h"
#include "platform/engine/log.h"
#include "platform/scene/loader.h"
#include "platform/store/store.h"

namespace pz::test {

struct HarnessOptions {
    /// Scene loaded at once (empty: none).
    std::string scene;
    uint64_t seed = 1;
    float dt = 1.f / 60.f;
    /// Empty: the real assets/ folder.
    std::string assetsDir;
    std::string inputScript;
    /// The offscreen screen's size in pixels.
    int width = 1280, height = 720;
    /// Empty: save.db in the harness's own temporary folder.
    std::string storePath;
};

class Harness {
  public:
    explicit Harness(HarnessOptions o = {});
    ~Harness();

    Runtime& rt() { return *rt_; }
    Engine& engine() { return rt_->engine; }
    Store& store() { return *rt_->store(); }
    const std::string& storePath() const { return storePath_; }
    const std::string& tempDir() const { return dir_; }

    void frames(int n = 1);
    /// Frames worth `s` seconds of real time at the harness's dt.
    void seconds(float s);
    void loadScene(const std::string& name);

    /// Entity by path ("Canvas/Panel"); fails the test when missing.
    Entity& at(std::string_view path);
    /// A component of the entity at `path`; fails the test (and ends it, by throwing) when the
    /// entity or the component is missing.
    template <class T>
    T& get(std::string_view path) {
        T* t = at(path).getComponent<T>();
        if (!t) missingComponent(path, typeid(T).name());
        return *t;
    }
    bool logged(std::string_view fragment) const { return Log::contains(fragment); }

    /// Simulates quitting and starting the app again: class-wide values reset, the same store
    /// file reopened, the scene (if any) loaded again.
    void restartApp(const std::string& scene = "");

  private:
    [[noreturn]] static void missingComponent(std::string_view path, const char* type);
    void boot();
    HarnessOptions opt_;
    std::string dir_, storePath_;
    std::unique_ptr<Runtime> rt_;
};

/// A fresh folder under /tmp, removed with its contents on destruction.
struct TempDir {
    TempDir();
    ~TempDir();
    std::string path;
};

}  // namespace pz::test
