// A window follows the game's App requests: no screen saver while the game asks never to
// sleep, and fullscreen on and off. SDL's dummy video driver gives a real window here.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/engine/app.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/render/renderer.h"

namespace pz::test {
namespace {

// A 320×180 window, or null with the reason when none can be opened here.
std::unique_ptr<Renderer> smallWindow(std::string& why) {
    RendererOptions o;
    o.headless = false;
    o.width = 320;
    o.height = 180;
    o.vsync = false;
    try {
        return std::make_unique<Renderer>(o);
    } catch (const std::runtime_error& e) {
        why = e.what();
        return nullptr;
    }
}

// A small real window in the engine's systems (skipped where no window can open).
struct WindowRequests : ::testing::Test {
    Engine engine;
    std::unique_ptr<Renderer> r;
    void SetUp() override {
        Log::setQuiet(true);
        std::string why;
        r = smallWindow(why);
        if (!r) GTEST_SKIP() << why;
        engine.addSystem(r.get());
    }
    void TearDown() override {
        if (r) engine.removeSystem(r.get());
    }
};

TEST_F(WindowRequests, NeverSleepHoldsTheScreenSaverOffAndFullscreenFollowsTheFlag) {
    App::sleepTimeout = App::SystemSetting;
    engine.frame(1.f / 60.f);
    EXPECT_TRUE(Renderer::screenSaverEnabled()) << "the system's setting until the game asks";

    App::sleepTimeout = App::NeverSleep;
    engine.frame(1.f / 60.f);
    EXPECT_FALSE(Renderer::screenSaverEnabled());

    App::sleepTimeout = App::SystemSetting;
    engine.frame(1.f / 60.f);
    EXPECT_TRUE(Renderer::screenSaverEnabled());

    App::fullscreen = true;
    engine.frame(1.f / 60.f);
    EXPECT_TRUE(Log::contains("window: fullscreen on"));
    EXPECT_TRUE(r->windowFullscreen());
    App::fullscreen = false;
    engine.frame(1.f / 60.f);
    EXPECT_TRUE(Log::contains("window: fullscreen off"));
    EXPECT_FALSE(r->windowFullscreen());
}

// The bound on scaled sprite copies is window areas: a window made bigger (full screen on the
// dummy display) raises it in step with its area.
TEST_F(WindowRequests, TheSpriteCopyBoundFollowsTheWindowsArea) {
    engine.frame(1.f / 60.f);
    const double perPixel = double(r->spriteCopyBound()) / (double(r->width()) * r->height());
    App::fullscreen = true;
    engine.frame(1.f / 60.f);
    engine.frame(1.f / 60.f);
    App::fullscreen = false;
    ASSERT_GT(r->width() * r->height(), 320 * 180) << "full screen did not grow the window here";
    EXPECT_NEAR(double(r->spriteCopyBound()) / (double(r->width()) * r->height()), perPixel, 0.01);
}

}  // namespace
}  // namespace pz::test
