#pragma once
// A headless 1280×720 world with the renderer and the UI system, and the demo scene (demo/).
#include <gtest/gtest.h>

#include <memory>

#include "demo/demo_label.h"
#include "platform/anim/animator.h"
#include "platform/scene/loader.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_components.h"
#include "platform/ui/ui_system.h"
#include "tests/platform/render/render_fixture.h"

namespace pz::test {

inline void registerUiTypes() {
    registerRenderTypes();
    Registry& reg = Registry::get();
    registerUiComponents(reg);
    reg.add<Animator>("Animator");
    reg.add<::DemoLabel>("DemoLabel");  // the demo scene's button target
}

struct UiWorld : ::testing::Test {
    std::unique_ptr<Engine> engine;
    std::unique_ptr<Renderer> renderer;
    std::unique_ptr<UISystem> ui;

    void SetUp() override {
        resetPlatformState();
        registerUiTypes();
        engine = std::make_unique<Engine>();
        renderer = std::make_unique<Renderer>(RendererOptions{true, 1280, 720});
        ui = std::make_unique<UISystem>(renderer.get());
        engine->addSystem(renderer.get());
        engine->addSystem(ui.get());
    }
    void TearDown() override {
        engine.reset();
        ui.reset();
        renderer.reset();
        Input::reset();
    }
    void loadDemo() {
        for (Entity* e : buildSceneFile(Assets::fullPath("scenes/Demo.json"))) engine->awaken(*e);
        frame();
    }
    Entity& at(const char* path) {
        Entity* e = engine->findPath(path);
        if (!e) throw std::runtime_error(std::string("no entity ") + path);
        return *e;
    }
    Vec2 centre(const char* path) {
        Rect r = ui->rectOf(at(path));
        return {r.x + r.w / 2, r.y + r.h / 2};
    }
    /// One frame; `input` runs after the frame's input reset, as the input system's poll would.
    void frame(const std::function<void()>& input = {}) {
        Input::newFrame();
        if (input) input();
        engine->frame(1.f / 60.f);
    }
    void press(Vec2 p) {
        frame([&] { Input::pointerDown(0, p); });
    }
    void release(Vec2 p) {
        frame([&] {
            Input::pointerMove(p);
            Input::pointerUp(0, p);
        });
    }
    void click(Vec2 p) {
        press(p);
        release(p);
    }
};

}  // namespace pz::test
