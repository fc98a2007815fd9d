// The HUD of the flying levels and of GEZI stands on a strip of its own along the top: at every
// window shape, banner up or not, no value or HUD button meets the screen area where the
// course is drawn, a level's course is never under the strip, and no icon covers the text
// beside it, in either language.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/scene_panels.h"
#include "flying/hud_strip.h"
#include "platform/adservice/ad_service.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"
#include "tests/progress/shipped_scenes.h"
#include "tests/support/harness.h"
#include "world/collectibles.h"
#include "world/hint_timeout.h"

using namespace pz;
using namespace pz::test;
using namespace pz::panels;

namespace {

const Shape kShapes[] = {{1280, 720}, {800, 600}, {844, 390}};

bool meets(const Rect& a, const Rect& b) {
    return a.x + 0.5f < b.x + b.w && b.x + 0.5f < a.x + a.w && a.y + 0.5f < b.y + b.h && b.y + 0.5f < a.y + a.h;
}

std::string str(const Rect& r) {
    return std::to_string(int(r.x)) + "," + std::to_string(int(r.y)) + " " + std::to_string(int(r.w)) + "x" +
           std::to_string(int(r.h));
}

// What the HUD shows: the values, icons and buttons under Canvas/Hud (not its passing hint),
// the language switch, and the fruit counter a map may place.
bool hudPart(const Entity& e, Engine& engine) {
    for (HintTimeout* t : engine.findAll<HintTimeout>())
        if (Entity* hint = t->hint.get(); hint && under(&e, *hint)) return false;
    for (FruitManager* f : engine.findAll<FruitManager>())
        if (under(&e, f->entity())) return true;
    for (const Entity* p = &e; p; p = p->parent())
        if ((p->name == "Hud" || p->name == "DilSecimi") && p->parent() && p->parent()->name == "Canvas") return true;
    return false;
}

struct Drawn {
    Entity* entity;
    std::string path;
    Rect rect;
    bool text;
};

// The HUD's parts on screen now: a text by the box its letters take, a picture by its rect.
std::vector<Drawn> hud(Harness& h) {
    std::vector<Drawn> out;
    Renderer& r = *Renderer::current();
    for (const UISystem::Node& n : h.rt().ui().layout()) {
        if (!hudPart(*n.entity, h.engine())) continue;
        const Text* t = n.entity->getComponent<Text>();
        const Image* img = n.entity->getComponent<Image>();
        if (t && !t->text.empty()) {
            TextStyle st = t->fittedStyle(r, n.rect, n.scale);
            Vec2 e = Text::extent(r, t->text, st, n.rect.w);
            int col = int(t->alignment) % 3;  // left, centre, right
            float x = n.rect.x + (col == 0 ? 0 : col == 1 ? (n.rect.w - e.x) / 2 : n.rect.w - e.x);
            out.push_back({n.entity, n.entity->path(), {x, n.rect.y, e.x, n.rect.h}, true});
        } else if (img && img->sprite && img->color.a > 0) {
            out.push_back({n.entity, n.entity->path(), n.rect, false});
        }
    }
    return out;
}

// Where the course is drawn: the camera's viewport below the strip's band.
Rect courseArea(Harness& h) {
    Rect vp = Camera::main()->view().viewport();
    float top = vp.y;
    for (const UISystem::Node& n : h.rt().ui().layout())
        if (n.entity->name == "Strip") top = std::max(top, n.rect.y + n.rect.h);
    return {vp.x, top, vp.w, vp.y + vp.h - top};
}

std::vector<std::string> scenes() {
    std::vector<std::string> s;
    for (int n = 1; n <= 21; ++n) s.push_back(std::to_string(n));
    s.push_back("GEZI");
    return s;
}

class HudOnItsStrip : public ::testing::TestWithParam<std::string> {};

TEST_P(HudOnItsStrip, NoHudPartMeetsTheCourseAndNoIconCoversItsTextAtAnyShape) {
    const std::string name = GetParam();
    for (Shape s : kShapes) {
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
        HarnessOptions o;
        o.width = s.w;
        o.height = s.h;
        Harness h(o);
        h.loadScene(name);
        AdService& ads = *AdService::current();
        for (bool banner : {false, true}) {
            SCOPED_TRACE(banner ? "banner up" : "no banner");
            if (banner)
                for (int i = 0; i < 300 && ads.visibleBanners().empty(); ++i) h.frames(1);
            else
                h.frames(2);
            ASSERT_EQ(!ads.visibleBanners().empty(), banner);
            h.frames(1);
            const Rect course = courseArea(h);
            ASSERT_GT(course.h, s.h / 2.f) << "the course keeps most of the window";
            if (const HudStrip* strip = Camera::main()->getComponent<HudStrip>()) {
                // A level's course, floor to ceiling, in full below the strip.
                CameraView v = Camera::main()->view();
                EXPECT_GE(v.worldToScreen({0, strip->courseTop}).y, course.y - 0.5f);
                EXPECT_NEAR(v.worldToScreen({0, strip->courseBottom}).y, course.y + course.h, 0.5f);
            }
            for (const char* lang : {"Canvas/DilSecimi/TR", "Canvas/DilSecimi/EN"}) {
                SCOPED_TRACE(lang);
                ASSERT_TRUE(h.rt().ui().clickPath(lang));
                h.frames(2);
                std::vector<Drawn> parts = hud(h);
                EXPECT_GE(parts.size(), 6u);
                for (size_t i = 0; i < parts.size(); ++i) {
                    EXPECT_FALSE(meets(parts[i].rect, course))
                        << parts[i].path << " at " << str(parts[i].rect) << " meets the course at " << str(course);
                    for (size_t j = 0; j < parts.size(); ++j)
                        // A caption on its own button is meant to lie on it.
                        if (parts[i].text && !parts[j].text && !under(parts[i].entity, *parts[j].entity))
                            EXPECT_FALSE(meets(parts[i].rect, parts[j].rect))
                                << parts[j].path << " covers " << parts[i].path;
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Shipped, HudOnItsStrip, ::testing::ValuesIn(scenes()),
                         [](const ::testing::TestParamInfo<std::string>& i) { return i.param; });

}  // namespace

namespace {

// The view follows a change (here of the strip's height; the banner's coming and going does the
// same) while a crash shakes the camera: the shake's offset stays on top of the camera's new
// place.
TEST(HudStripCamera, FollowsAChangeAndKeepsAShakesOffset) {
    Harness h;
    Entity& cam = h.engine().createEntity("Camera");
    auto& camera = cam.addComponent<Camera>();
    auto& strip = cam.addComponent<HudStrip>();
    cam.transform.setPosition({0, 1});  // wherever the scene put it, it takes its place
    h.frames(1);
    auto home = [&] { return strip.courseBottom + camera.viewHeight / 2; };
    const float bare = camera.viewHeight;
    EXPECT_NEAR(bare, 6 * 720.f / (720 - strip.stripHeight), 1e-3f);
    EXPECT_NEAR(cam.transform.position().y, home(), 1e-5f);
    cam.transform.setPosition({0.2f, home() + 0.3f});  // a shake holds it off its place
    strip.stripHeight = 200;
    h.frames(1);
    EXPECT_NEAR(camera.viewHeight, 6 * 720.f / (720 - 200), 1e-3f);
    EXPECT_NEAR(cam.transform.position().y, home() + 0.3f, 1e-5f);
    EXPECT_EQ(cam.transform.position().x, 0.2f);
    strip.stripHeight = 104;
    h.frames(1);
    EXPECT_NEAR(camera.viewHeight, bare, 1e-4f);
    EXPECT_NEAR(cam.transform.position().y, home() + 0.3f, 1e-5f);
}

// A course with no height, or a strip that leaves no room below it, changes nothing: the view
// and the camera stay as the scene made them.
TEST(HudStripCamera, ACourseWithNoHeightOrNoRoomLeavesTheViewAlone) {
    struct Case {
        float top, bottom, strip;
    } cases[] = {{3, 3, 104}, {-3, 3, 104}, {3, -3, 720}, {3, -3, 719}};  // 719: one pixel of room
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.top) + " " + std::to_string(c.bottom) + " " + std::to_string(c.strip));
        Harness h;
        Entity& cam = h.engine().createEntity("Camera");
        auto& camera = cam.addComponent<Camera>();
        auto& strip = cam.addComponent<HudStrip>();
        strip.courseTop = c.top;
        strip.courseBottom = c.bottom;
        strip.stripHeight = c.strip;
        cam.transform.setPosition({0, 1});
        const float view = camera.viewHeight;
        h.frames(2);
        EXPECT_EQ(camera.viewHeight, view);
        EXPECT_EQ(cam.transform.position().y, 1);
    }
}

}  // namespace
