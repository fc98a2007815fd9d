// The start screen and the menus in a 4:3 window as in a 16:9 one, in both languages: they take
// the whole window at the size its height allows, every control inside it and clear of the
// others, every text inside its own rect.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "language/language.h"
#include "platform/render/renderer.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"
#include "tests/support/harness.h"

using namespace pz;
using namespace pz::test;

namespace {

bool overlaps(const Rect& a, const Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

TEST(WindowShapes, MenusFillA43WindowWithEveryControlAndTextInPlace) {
    struct Shape {
        int w, h;
        float minScale;  // window pixels per reference pixel
    };
    for (Shape shape : {Shape{800, 600, 0.83f}, Shape{1280, 720, 1.f}}) {
        HarnessOptions o;
        o.width = shape.w;
        o.height = shape.h;
        Harness h(o);
        Renderer& r = *Renderer::current();
        for (const char* scene : {"Giris", "AnaMenu", "LevellerMenu"})
            for (const char* dil : {"Turkcesi", "Ingilizcesi"}) {
                SCOPED_TRACE(std::string(scene) + " " + dil + " " + std::to_string(shape.w) + "x" +
                             std::to_string(shape.h));
                h.loadScene(scene);
                h.frames(1);
                // Every control the start screen may show, shown.
                for (const char* path : {"Canvas/PlayBtn", "Canvas/MarketBtn", "Canvas/LeaderboardBtn"})
                    if (Entity* e = h.engine().findPath(path)) e->setActive(true);
                h.engine().findAll<Language>().front()->Cevir(dil);
                std::vector<std::pair<std::string, Rect>> controls;
                for (const UISystem::Node& n : h.rt().ui().layout()) {
                    if (!n.entity->activeInHierarchy()) continue;
                    if (n.entity->getComponent<Button>()) {
                        EXPECT_GE(n.scale, shape.minScale) << n.entity->path() << " is drawn smaller than it could be";
                        EXPECT_TRUE(n.rect.x >= 0 && n.rect.y >= 0 && n.rect.x + n.rect.w <= shape.w + 0.5f &&
                                    n.rect.y + n.rect.h <= shape.h + 0.5f)
                            << n.entity->path() << " runs out of the window";
                        for (auto& [p, other] : controls)
                            EXPECT_FALSE(overlaps(n.rect, other)) << n.entity->path() << " lies on " << p;
                        controls.emplace_back(n.entity->path(), n.rect);
                    }
                    Text* t = n.entity->getComponent<Text>();
                    if (!t || t->text.empty() || t->wrap) continue;
                    EXPECT_LE(r.measureText(t->text, t->fontSize * n.scale, t->bold).x, n.rect.w + 1)
                        << n.entity->path() << ": \"" << t->text << "\" is wider than its rect";
                }
            }
    }
}

}  // namespace
