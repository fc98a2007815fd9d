#include "tests/support/harness.h"

#include <cxxabi.h>

#include <cstdlib>
#include <filesystem>

#include "platform/engine/class_values.h"

namespace pz::test {

TempDir::TempDir() {
    char tmpl[] = "/tmp/pz-test-XXXXXX";
    char* d = mkdtemp(tmpl);
    path = d ? d : "/tmp";
}

TempDir::~TempDir() {
    std::error_code ec;
    if (path != "/tmp") std::filesystem::remove_all(path, ec);
}

Harness::Harness(HarnessOptions o) : opt_(std::move(o)) {
    char tmpl[] = "/tmp/pz-harness-XXXXXX";
    char* d = mkdtemp(tmpl);
    dir_ = d ? d : "/tmp";
    storePath_ = opt_.storePath.empty() ? dir_ + "/save.db" : opt_.storePath;
    Log::clear();
    boot();
    if (!opt_.scene.empty()) loadScene(opt_.scene);
}

Harness::~Harness() {
    rt_.reset();
    Templates::clear();
    std::error_code ec;
    if (dir_ != "/tmp") std::filesystem::remove_all(dir_, ec);
}

void Harness::boot() {
    RuntimeOptions ro;
    ro.headless = true;
    ro.seed = opt_.seed;
    ro.dt = opt_.dt;
    ro.storePath = storePath_;
    ro.assetsDir = opt_.assetsDir.empty() ? std::string(PZ_ASSETS_DIR) : opt_.assetsDir;
    ro.inputScript = opt_.inputScript;
    ro.quietLog = true;
    ro.width = opt_.width;
    ro.height = opt_.height;
    Templates::clear();
    rt_ = std::make_unique<Runtime>(ro);
}

void Harness::frames(int n) {
    for (int i = 0; i < n; ++i) rt_->frame();
}

void Harness::seconds(float s) { frames(static_cast<int>(s / opt_.dt + 0.5f)); }

void Harness::loadScene(const std::string& name) {
    try {
        rt_->scenes.loadNow(name);
    } catch (const LoadError& e) {
        ADD_FAILURE() << e.what();
    }
}

Entity& Harness::at(std::string_view path) {
    Entity* e = engine().findPath(path);
    if (!e) {
        ADD_FAILURE() << "no entity at " << path;
        throw std::runtime_error("no entity at " + std::string(path));  // ends the test here
    }
    return *e;
}

void Harness::missingComponent(std::string_view path, const char* type) {
    int status = 0;
    char* readable = abi::__cxa_demangle(type, nullptr, nullptr, &status);
    std::string what = "no " + std::string(readable ? readable : type) + " on " + std::string(path);
    std::free(readable);
    ADD_FAILURE() << what;
    throw std::runtime_error(what);  // ends the test here
}

void Harness::restartApp(const std::string& scene) {
    rt_.reset();
    ClassValues::resetAll();
    boot();
    if (!scene.empty()) loadScene(scene);
}

}  // namespace pz::test
