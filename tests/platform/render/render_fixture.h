#pragma once
// A headless world with an offscreen renderer of a small size, stepped frame by frame.
#include <gtest/gtest.h>

#include <memory>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/random.h"
#include "platform/engine/settings.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/render/follow_camera.h"
#include "platform/render/particle_system.h"
#include "platform/render/render_components.h"
#include "platform/render/renderer.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/world_text.h"
#include "platform/scene/registry.h"

namespace pz::test {

inline void registerRenderTypes() { registerRenderComponents(Registry::get()); }

/// The platform's process-wide state as a fresh headless run has it.
inline void resetPlatformState() {
    Log::setQuiet(true);
    Log::clear();
    Settings::clear();
    Random::seed(1);
    Input::reset();
}

struct RenderWorld : ::testing::Test {
    std::unique_ptr<Engine> engine;
    std::unique_ptr<Renderer> renderer;

    void SetUp() override {
        resetPlatformState();
        registerRenderTypes();
        engine = std::make_unique<Engine>();
        renderer = std::make_unique<Renderer>(RendererOptions{true, 320, 180});
        engine->addSystem(renderer.get());
    }
    void TearDown() override {
        engine.reset();
        renderer.reset();
    }
    void frames(int n = 1) {
        for (int i = 0; i < n; ++i) {
            Input::newFrame();
            engine->frame(1.f / 60.f);
        }
    }
    /// An entity with components created, as a loaded scene has them.
    Entity& make(const char* name, Vec2 pos = {}) {
        Entity& e = engine->createEntity(name);
        e.transform.localPosition = pos;
        return e;
    }
    Camera& camera(Vec2 pos = {}, Color bg = {0, 0, 0, 1}) {
        Entity& e = make("Main Camera", pos);
        Camera& c = e.addComponent<Camera>();
        c.backgroundColor = bg;
        engine->awaken(e);
        return c;
    }
};

inline uint32_t argb(Color c) {
    auto b = [](float v) { return uint32_t(v * 255.f + 0.5f); };
    return (b(c.a) << 24) | (b(c.r) << 16) | (b(c.g) << 8) | b(c.b);
}

}  // namespace pz::test
