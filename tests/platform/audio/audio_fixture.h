/*
 * Gives each audio test an engine, an audio system and a temporary folder that serves as the
 * assets root, then puts the shared state back. Tests write their sound files first and then load
 * them through Assets, or make a source and step time with frames. The asset root and cache are
 * global, so SetUp and TearDown both clear the cache around the change of root.
 */
#pragma once
// An engine with the audio system (SDL's dummy driver, or silent when even that fails) and
// an assets folder of the test's own.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/time.h"

namespace pz::test {

class AudioTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Log::setQuiet(true);
        Log::clear();
        savedRoot = Assets::root();
        // Process id and test name together keep tests that run at the same time out of each
        // other's folders.
        dir =
            std::filesystem::temp_directory_path() / ("pz_audio_" + std::to_string(::getpid()) + "_" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir / "sounds");
        Assets::setRoot(dir.string());
        Assets::clear();
        audio = std::make_unique<AudioSystem>(/*headless=*/true);
        engine.addSystem(audio.get());
    }
    // The order matters: the sources go with the scene before the audio system is freed, and the
    // cached clips they may point to are dropped only after that.
    void TearDown() override {
        engine.removeSystem(audio.get());
        engine.clearScene();
        audio.reset();
        Assets::clear();
        Assets::setRoot(savedRoot);
        std::filesystem::remove_all(dir);
    }
    void write(const std::string& rel, const std::string& text) { std::ofstream(dir / rel) << text; }
    AudioSource& source() {
        Entity& e = engine.createEntity("Sound");
        engine.awaken(e);
        return e.addComponent<AudioSource>();
    }
    // With the default step of 0.02 s, 5 frames make 0.1 s.
    void frames(int n, float dt = 0.02f) {
        for (int i = 0; i < n; ++i) engine.frame(dt);
    }

    Engine engine;
    std::unique_ptr<AudioSystem> audio;
    std::filesystem::path dir;
    std::string savedRoot;
};

/// A 16-bit mono PCM WAV file of `frames` silent frames.
inline void writeWav(const std::filesystem::path& p, int rate, int frames) {
    std::ofstream f(p, std::ios::binary);
    // Numbers are written as they lie in memory, so the file is right only on a little-endian
    // machine, which is the order WAV asks for.
    auto u32 = [&](uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
    uint32_t data = static_cast<uint32_t>(frames) * 2;
    f.write("RIFF", 4);
    // The size counts what follows it: 4 bytes for WAVE, 24 for the fmt chunk and 8 for the data
    // header make 36, plus the samples.
    u32(36 + data);
    f.write("WAVE", 4);
    f.write("fmt ", 4);
    u32(16);
    u16(1);
    u16(1);
    u32(static_cast<uint32_t>(rate));
    u32(static_cast<uint32_t>(rate) * 2);
    u16(2);
    u16(16);
    f.write("data", 4);
    u32(data);
    for (int i = 0; i < frames; ++i) u16(0);
}

}  // namespace pz::test
