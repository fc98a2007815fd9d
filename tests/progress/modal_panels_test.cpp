// Every panel of every shipped scene holds the screen while it is open: a press anywhere
// outside it reaches no control behind it (the panel's blocker takes it), at either window
// shape. A panel is what the scenes build with the panel picture and hide at load. Only the
// language switch is left in reach.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/scene_panels.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/ui_system.h"
#include "tests/progress/screen_fixture.h"
#include "tests/progress/shipped_scenes.h"
#include "tests/support/harness.h"

using namespace pz;
using namespace pz::test;
using namespace pz::panels;

namespace {

TEST(ModalPanels, APressBesideAnOpenPanelReachesNothingBehindIt) {
    int panels = 0;
    for (Shape s : {Shape{1280, 720}, Shape{800, 600}}) {
        HarnessOptions o;
        o.width = s.w;
        o.height = s.h;
        Harness h(o);
        for (const std::string& name : shippedScenes()) {
            h.loadScene(name);
            h.frames(1);
            std::vector<std::string> paths;
            for (Entity* p : panelsOf(h.engine())) paths.push_back(p->path());
            for (const std::string& path : paths) {
                SCOPED_TRACE(name + ": " + path + " at " + std::to_string(s.w) + "x" + std::to_string(s.h));
                h.loadScene(name);
                h.frames(1);
                Entity& panel = h.at(path);
                panel.setActive(true);
                h.frames(1);
                ++panels;
                UISystem& ui = h.rt().ui();
                Rect box = ui.rectOf(panel);
                ASSERT_GT(box.w, 0) << "the panel is not on the screen";
                // A grid over the whole window: wherever a finger lands outside the panel.
                int reached = 0;
                std::string first;
                for (int gx = 0; gx < 32; ++gx)
                    for (int gy = 0; gy < 18; ++gy) {
                        Vec2 p{(gx + 0.5f) * s.w / 32, (gy + 0.5f) * s.h / 18};
                        Entity* c = ui.controlAt(p);
                        if (!c || under(c, panel) || switchesLanguage(*c)) continue;
                        if (!reached++) first = c->path();
                    }
                EXPECT_EQ(reached, 0) << "presses outside the panel reach " << first << " (and " << reached - 1
                                      << " more points)";
                // The panel's own close button still takes its press.
                if (Entity* close = h.engine().findPath(path + "/Kapat")) {
                    Rect c = ui.rectOf(*close);
                    EXPECT_EQ(ui.controlAt({c.x + c.w / 2, c.y + c.h / 2}), close);
                }
            }
        }
    }
    EXPECT_GE(panels, 20) << "panels found over the shipped scenes";
}

}  // namespace

namespace {

// A panel with a control that closes it: its "Kapat" button, or its pause panel's resume.
bool closable(Entity& panel) {
    for (const EntityRef& c : panel.children())
        if (Entity* x = c.get(); x && (x->name == "Kapat" || x->name == "Devam" || x->name == "Hayir")) return true;
    return false;
}

using EscOnPanels = ScreenFixture;

TEST_F(EscOnPanels, EscClosesTheOpenPanelAndStaysInTheScene) {
    int closed = 0;
    for (const std::string& name : shippedScenes()) {
        h.loadScene(name);
        h.frames(1);
        std::vector<std::string> paths;
        for (Entity* p : panelsOf(h.engine()))
            if (closable(*p)) paths.push_back(p->path());
        for (const std::string& path : paths) {
            SCOPED_TRACE(name + ": " + path);
            h.loadScene(name);
            h.frames(1);
            h.at(path).setActive(true);
            h.frames(1);
            key("escape");
            EXPECT_EQ(active(), name) << "Esc left the scene with the panel open";
            Entity* p = h.engine().findPath(path);
            EXPECT_TRUE(p && !p->activeInHierarchy()) << "Esc left the panel open";
            ++closed;
        }
    }
    EXPECT_GE(closed, 10) << "closable panels found";
}

}  // namespace
