#pragma once
// Shipped screens pressed as a finger presses them: a tap at a control's place on the screen
// goes through the UI's hit test, so whatever lies on top of it takes the press.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/input/input.h"
#include "platform/render/renderer.h"
#include "platform/ui/ui_system.h"
#include "tests/support/harness.h"

namespace pz::test {

/// Presses the pointer after the input poll and before the UI reads it.
struct Tapper : System {
    std::optional<Vec2> at;
    std::string key;
    void beginFrame() override {
        if (at) Input::tap(*std::exchange(at, std::nullopt));
        if (!key.empty()) Input::tapKey(std::exchange(key, {}));
    }
};

class ScreenFixture : public ::testing::Test {
  protected:
    Harness h;
    Tapper tapper;

    void SetUp() override {
        // Put the tapper before the UI (and the renderer after it, as the runtime has them).
        UISystem& ui = h.rt().ui();
        Renderer* r = Renderer::current();
        h.engine().removeSystem(&ui);
        if (r) h.engine().removeSystem(r);
        h.engine().addSystem(&tapper);
        h.engine().addSystem(&ui);
        if (r) h.engine().addSystem(r);
    }
    void TearDown() override { h.engine().removeSystem(&tapper); }

    bool shown(const std::string& path) {
        Entity* e = h.engine().findPath(path);
        return e && e->activeInHierarchy();
    }
    /// A finger on the middle of the control at `path`, then two frames for the click to run.
    void tap(const std::string& path) {
        Rect r = h.rt().ui().rectOf(h.at(path));
        ASSERT_GT(r.w, 0) << path << " is not on the screen";
        tapper.at = Vec2{r.x + r.w / 2, r.y + r.h / 2};
        h.frames(2);
    }
    void key(const std::string& k) {
        tapper.key = k;
        h.frames(2);
    }
    std::string active() { return h.rt().scenes.activeName(); }
};

}  // namespace pz::test
