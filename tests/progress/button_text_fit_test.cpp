// Every button caption of every shipped scene, in either language and at either window shape,
// is drawn inside its button, clear of its rounded ends: a text too long for its rectangle is
// drawn smaller until it fits, and never reaches past the button's edge. Panels are opened one at a time to show
// their buttons too.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/save_keys.h"
#include "platform/render/renderer.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"
#include "tests/progress/shipped_scenes.h"
#include "tests/support/harness.h"

using namespace pz;
using namespace pz::test;

namespace {

TEST(TextFit, ATooLongWordIsDrawnSmallerUntilItFitsAndAShortOneKeepsItsSize) {
    Harness h;
    Renderer& r = *Renderer::current();
    struct Case {
        const char* text;
        float w, h;
        bool wrap;
        bool shrinks;
    } cases[] = {
        {"Tayammum", 120, 50, true, true},  // one word: never cut, drawn smaller
        {"Tayammum", 400, 50, true, false},
        {"Back to the Game", 150, 60, false, true},   // one line that does not wrap
        {"Gift: 1000 Coins", 170, 120, true, false},  // wraps onto two lines in the room it has
        {"Gift: 1000 Coins", 170, 40, true, true},    // no room for two lines
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " in " + std::to_string(int(c.w)));
        Text t;
        t.text = c.text;
        t.fontSize = 32;
        t.wrap = c.wrap;
        Rect box{0, 0, c.w, c.h};
        TextStyle st = t.fittedStyle(r, box, 1);
        Vec2 e = Text::extent(r, t.text, st, box.w);
        EXPECT_LE(e.x, box.w + 0.5f);
        EXPECT_EQ(st.size < 32, c.shrinks) << st.size;
    }
    // A two-word caption that holds on one line at a little less is drawn on one line.
    Text t;
    t.text = "Dhikr Counter";
    t.fontSize = 32;
    Rect box{0, 0, 215, 76};
    TextStyle st = t.fittedStyle(r, box, 1);
    EXPECT_EQ(Text::extent(r, t.text, st, box.w).y, r.lineHeight(st.size, st.bold)) << st.size;
    EXPECT_LT(st.size, 32);
}

// The buttons shown now whose caption is drawn outside them.
std::vector<std::string> spilled(Harness& h) {
    std::vector<std::string> out;
    UISystem& ui = h.rt().ui();
    Renderer& r = *Renderer::current();
    std::vector<UISystem::Node> nodes = ui.layout();
    for (const UISystem::Node& n : nodes) {
        if (!n.entity->getComponent<Button>()) continue;
        for (const UISystem::Node& m : nodes) {
            const Text* t = m.entity->getComponent<Text>();
            if (!t || t->text.empty() || m.entity->parent() != n.entity) continue;
            TextStyle st = t->fittedStyle(r, m.rect, m.scale);
            Vec2 e = Text::extent(r, t->text, st, m.rect.w);
            float x = m.rect.x + (m.rect.w - e.x) / 2;
            // Clear of the button's rounded ends; fonts leave room above their letters, so a
            // line may reach a little past its height.
            float margin = 8 * n.scale;
            if (e.x > m.rect.w + 1 || x < n.rect.x + margin - 1 || x + e.x > n.rect.x + n.rect.w - margin + 1 ||
                e.y > n.rect.h * 1.15f + 1)
                out.push_back(n.entity->path() + " \"" + t->text + "\"");
        }
    }
    return out;
}

TEST(TextFit, EveryButtonCaptionIsInsideItsButtonInBothLanguagesAtBothShapes) {
    for (Shape s : {Shape{1280, 720}, Shape{800, 600}}) {
        HarnessOptions o;
        o.width = s.w;
        o.height = s.h;
        Harness h(o);
        for (const char* dil : {"Turkcesi", "Ingilizcesi"})
            for (const std::string& name : shippedScenes()) {
                SCOPED_TRACE(name + " " + dil + " " + std::to_string(s.w) + "x" + std::to_string(s.h));
                keys::Dil.set(dil);
                h.loadScene(name);
                h.frames(2);
                for (const std::string& b : spilled(h)) ADD_FAILURE() << b;
                // Each hidden panel, opened.
                std::vector<Entity*> panels;
                h.engine().forEachEntity([&](Entity& e) {
                    const Image* img = e.getComponent<Image>();
                    if (!e.activeSelf() && img && img->sprite &&
                        img->sprite->path.find("panel.png") != std::string::npos)
                        panels.push_back(&e);
                });
                for (Entity* p : panels) {
                    p->setActive(true);
                    h.frames(1);
                    for (const std::string& b : spilled(h)) ADD_FAILURE() << p->path() << ": " << b;
                    p->setActive(false);
                }
            }
    }
}

}  // namespace
