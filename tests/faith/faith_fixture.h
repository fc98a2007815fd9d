#pragma once
// The shipped faith scenes on the headless harness, pressed as a finger would press them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/audio_manager.h"
#include "platform/audio/audio_source.h"
#include "platform/render/renderer.h"
#include "platform/ui/button.h"
#include "tests/support/harness.h"

namespace pz::test {

struct FaithScene : ::testing::Test {
    Harness h;

    void press(const std::string& path) {
        ASSERT_TRUE(h.get<Button>(path).click()) << path;
        h.frames(1);
    }
    bool shown(const std::string& path) {
        Entity* e = h.engine().findPath(path);
        return e && e->activeInHierarchy();
    }
    std::string active() { return h.rt().scenes.activeName(); }
    /// One-shot copies playing the Button clip now.
    int clicksPlaying() {
        AudioManager* m = AudioManager::main.get();
        if (!m || !m->Button) return 0;
        int n = 0;
        for (AudioSource* s : h.engine().findAll<AudioSource>()) n += s->clip == m->Button && s->isPlaying();
        return n;
    }
    /// Kept under the build folder for a look after the run.
    static void screenshot(const std::string& name) {
        std::string dir = std::string(PZ_BINARY_DIR) + "/faith-shots";
        std::filesystem::create_directories(dir);
        Renderer::current()->screenshot(dir + "/" + name + ".png");
    }
};

}  // namespace pz::test
