// Every screen in a 4:3 window as in a 16:9 one: each takes the whole window at the size its
// height allows, every control inside it and clear of the banner, every text inside its own rect;
// the start screen and the menus in both languages, their controls clear of each other.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "flying/ninja.h"
#include "flying/oyun_kontrol.h"
#include "language/language.h"
#include "platform/adservice/ad_service.h"
#include "platform/physics/box_collider2d.h"
#include "platform/render/renderer.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"
#include "tests/progress/shipped_scenes.h"
#include "tests/support/harness.h"

using namespace pz;
using namespace pz::test;

namespace {

bool overlaps(const Rect& a, const Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

bool inside(const Rect& a, int w, int h) {
    return a.x >= -0.5f && a.y >= -0.5f && a.x + a.w <= w + 0.5f && a.y + a.h <= h + 0.5f;
}

void shot(const std::string& name, int w, int h) {
    const std::string dir = std::string(PZ_BINARY_DIR) + "/screens";
    std::filesystem::create_directories(dir);
    Renderer::current()->screenshot(dir + "/" + name + "_" + std::to_string(w) + "x" + std::to_string(h) + ".png");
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

// Every scene a player can reach, clear of where the gameplay banner stands (up on the levels):
// each canvas takes the window's shape, so its controls keep the size the height
// allows; every control and text lies inside the window and clear of the banner, every text
// fits its rect.
TEST(WindowShapes, EveryShippedSceneFitsBothWindowsClearOfTheBanner) {
    struct Shape {
        int w, h;
        float minScale;
    };
    for (Shape shape : {Shape{800, 600, 0.83f}, Shape{1280, 720, 1.f}}) {
        HarnessOptions o;
        o.width = shape.w;
        o.height = shape.h;
        Harness h(o);
        Renderer& r = *Renderer::current();
        h.loadScene("1");
        AdService& ads = *AdService::current();
        for (int i = 0; i < 300 && ads.visibleBanners().empty(); ++i) h.frames(1);
        ASSERT_FALSE(ads.visibleBanners().empty()) << "the level's banner never came up";
        const auto banner = ads.visibleBanners()[0];  // up on the levels only; the strip is kept on all
        for (const std::string& scene : shippedScenes())
            for (const char* dil : {"Turkcesi", "Ingilizcesi"}) {
                const std::string where =
                    scene + " " + dil + " " + std::to_string(shape.w) + "x" + std::to_string(shape.h);
                SCOPED_TRACE(where);
                h.loadScene(scene);
                h.frames(2);
                for (Language* l : h.engine().findAll<Language>()) l->Cevir(dil);
                h.frames(1);
                shot(std::string("scene_") + scene + (dil[0] == 'T' ? "" : "_en"), shape.w, shape.h);
                const AdRect b = AdService::bannerRect(*banner, float(shape.w), float(shape.h));
                const Rect strip{b.x, b.y, b.w, b.h};
                auto check = [&] {
                    for (const UISystem::Node& n : h.rt().ui().layout()) {
                        if (!n.entity->activeInHierarchy()) continue;
                        const bool control = n.entity->getComponent<Button>() != nullptr;
                        Text* t = n.entity->getComponent<Text>();
                        const bool shown = t && !t->text.empty() && t->text != " ";
                        if (!control && !shown) continue;
                        const std::string p = n.entity->path();
                        // GEZI's canvas keeps the 16:9 frame for now (its touch controls sit on its edges).
                        if (control && scene != "GEZI")
                            EXPECT_GE(n.scale, shape.minScale) << p << " is drawn smaller than it could be";
                        EXPECT_TRUE(inside(n.rect, shape.w, shape.h)) << p << " runs out of the window";
                        EXPECT_FALSE(overlaps(n.rect, strip)) << p << " lies under the banner";
                        // As drawn: a text too long for its rect is drawn smaller.
                        if (shown && !t->wrap)
                            EXPECT_LE(r.measureText(t->text, t->fittedStyle(r, n.rect, n.scale).size, t->bold).x,
                                      n.rect.w + 1)
                                << p << ": \"" << t->text << "\" is wider than its rect";
                    }
                };
                check();
                // No control lies on a title or label it does not own (a one-line text, as drawn).
                {
                    std::vector<const UISystem::Node*> buttons;
                    auto nodes = h.rt().ui().layout();
                    for (const UISystem::Node& n : nodes)
                        if (n.entity->activeInHierarchy() && n.entity->getComponent<Button>()) buttons.push_back(&n);
                    for (const UISystem::Node& n : nodes) {
                        Text* t = n.entity->getComponent<Text>();
                        const bool left = t && t->alignment == TextAnchor::MiddleLeft;
                        const bool right = t && t->alignment == TextAnchor::MiddleRight;
                        if (!n.entity->activeInHierarchy() || !t || t->text.empty() || t->text == " " ||
                            (t->alignment != TextAnchor::MiddleCenter && !left && !right))
                            continue;
                        const float w = std::min(r.measureText(t->text, t->fontSize * n.scale, t->bold).x, n.rect.w);
                        const float x = left    ? n.rect.x
                                        : right ? n.rect.x + n.rect.w - w
                                                : n.rect.x + (n.rect.w - w) / 2;
                        const Rect drawn{x, n.rect.y + n.rect.h * 0.25f, w, n.rect.h * 0.5f};
                        for (const UISystem::Node* b : buttons) {
                            bool own = false;
                            for (Entity* x = n.entity; x && !own; x = x->parent()) own = x == b->entity;
                            if (!own)
                                EXPECT_FALSE(overlaps(drawn, b->rect)) << b->entity->path() << " lies on \"" << t->text
                                                                       << "\" (" << n.entity->path() << ")";
                        }
                    }
                }
                // Every panel of every canvas open at once: whichever the player opens must fit too.
                for (Canvas* c : Canvas::all())
                    for (const EntityRef& ch : c->entity().children())
                        if (Entity* e = ch.get()) e->setActive(true);
                h.seconds(1.5f);  // the level's end panels slide in from above
                SCOPED_TRACE("panels open");
                check();
            }
    }
}

// The level-end panel, as a finished run shows it with the banner up: its whole frame clear of
// the banner's strip, as the game-over panel's is.
TEST(WindowShapes, LevelEndPanelStaysClearOfTheBanner) {
    for (auto [w, hgt] : {std::pair{1280, 720}, std::pair{800, 600}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(hgt));
        HarnessOptions o;
        o.width = w;
        o.height = hgt;
        Harness h(o);
        h.loadScene("1");
        h.seconds(4.5f);
        auto& ninja = h.get<Ninja>("Ninja");
        ninja.onTriggerBegin(*h.get<OyunKontrol>("GameController").kapilar[0]->getComponent<BoxCollider2D>());
        h.seconds(1.5f);
        ASSERT_TRUE(h.at("Canvas/LevelEndPanel").activeSelf());
        auto banners = AdService::current()->visibleBanners();
        ASSERT_FALSE(banners.empty()) << "the banner is up";
        const AdRect b = AdService::bannerRect(*banners[0], float(w), float(hgt));
        const Rect panel = h.rt().ui().rectOf(h.at("Canvas/LevelEndPanel"));
        EXPECT_FALSE(overlaps(panel, Rect{b.x, b.y, b.w, b.h}))
            << "panel " << panel.y << "+" << panel.h << ", banner from " << b.y;
        EXPECT_TRUE(inside(panel, w, hgt));
        shot("level_end_panel", w, hgt);
    }
}

}  // namespace
