// F11 on and off, as the screen sees it: the window goes to the display's size and back. After
// every change of size the layout follows the window: every control shown lies inside it, and
// back at the first size the controls stand where a fresh start at that size puts them.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/engine/app.h"
#include "platform/input/input.h"
#include "platform/render/renderer.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_system.h"
#include "tests/support/harness.h"

using namespace pz;
using namespace pz::test;

namespace {

std::map<std::string, Rect> controls(Harness& h) {
    std::map<std::string, Rect> out;
    for (const UISystem::Node& n : h.rt().ui().layout())
        if (n.entity->getComponent<Button>()) out[n.entity->path()] = n.rect;
    return out;
}

void expectInside(const std::map<std::string, Rect>& cs, int w, int h) {
    for (const auto& [path, r] : cs) {
        EXPECT_GE(r.x, -0.5f) << path;
        EXPECT_GE(r.y, -0.5f) << path;
        EXPECT_LE(r.x + r.w, w + 0.5f) << path;
        EXPECT_LE(r.y + r.h, h + 0.5f) << path;
    }
}

TEST(WindowResize, F11OnAndOffKeepsEveryControlInsideTheWindow) {
    struct Size {
        int w, h;
    };
    for (const char* scene : {"Giris", "AnaMenu", "LevellerMenu", "1", "GEZI", "Market", "LeaderBoard"}) {
        SCOPED_TRACE(scene);
        HarnessOptions o;
        o.scene = scene;
        o.width = 960;
        o.height = 540;
        Harness h(o);
        h.frames(2);
        std::map<std::string, Rect> fresh = controls(h);
        ASSERT_FALSE(fresh.empty());
        for (Size s : {Size{1920, 1080}, Size{960, 540}, Size{1024, 768}, Size{960, 540}}) {
            SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
            App::fullscreen = s.w == 1920;
            Renderer::current()->resizeOffscreen(s.w, s.h);
            h.frames(2);
            EXPECT_EQ(Input::screenSize(), (Vec2{float(s.w), float(s.h)})) << "pointers map to the new size";
            expectInside(controls(h), s.w, s.h);
        }
        std::map<std::string, Rect> back = controls(h);
        for (const auto& [path, r] : fresh) {
            auto it = back.find(path);
            if (it == back.end()) continue;  // a control that came or went with time
            EXPECT_NEAR(it->second.x, r.x, 0.5f) << path;
            EXPECT_NEAR(it->second.y, r.y, 0.5f) << path;
            EXPECT_NEAR(it->second.w, r.w, 0.5f) << path;
        }
        App::fullscreen = false;
    }
}

}  // namespace
