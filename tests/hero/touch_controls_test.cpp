// GEZI's on-screen controls: when they show, their size, and that a finger on them walks the
// hero and jumps it at the press.
#include <fstream>

#include "platform/engine/settings.h"
#include "platform/ui/on_screen_controls.h"
#include "platform/ui/rect_transform.h"
#include "tests/hero/hero_fixture.h"

namespace herotest {
namespace {

TEST(TouchControls, ShowOnTouchScreensOrBySettingAndCanBeHidden) {
    struct Case {
        const char* setting;
        bool touch;
        bool shown;
    };
    const Case cases[] = {{"auto", false, false}, {"auto", true, true}, {"on", false, true}, {"off", true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.setting) + (c.touch ? " with touch" : " without touch"));
        test::Harness h;
        Settings::set("onScreenControls", c.setting);
        Input::setTouchSeen(c.touch);
        h.loadScene("GEZI");
        h.frames(2);
        EXPECT_EQ(h.at("Canvas/Dokunmatik/Kontroller").activeSelf(), c.shown);
        h.get<OnScreenLayer>("Canvas/Dokunmatik").Gizle();
        h.frames(2);
        EXPECT_FALSE(h.at("Canvas/Dokunmatik/Kontroller").activeSelf()) << "hidden stays hidden";
        Input::setTouchSeen(false);
    }
}

TEST(TouchControls, AFingerWalksAndJumpsAtThePressOnLargeEnoughTargets) {
    // "Sag" sits 230 px from the left edge and "Zipla" 90 px from the right, 120 px up.
    test::TempDir dir;
    std::string script = dir.path + "/finger.txt";
    std::ofstream(script) << "0.50 pointer down 230 600\n1.50 pointer up 230 600\n"
                             "2.00 pointer down 1190 600\n2.30 pointer up 1190 600\n";
    test::HarnessOptions o;
    o.inputScript = script;
    test::Harness h(o);
    Settings::set("onScreenControls", "on");
    h.loadScene("GEZI");
    h.seconds(0.45f);
    for (auto* c : h.engine().findAll<OnScreenControl>()) {
        Vec2 size = c->getComponent<RectTransform>()->sizeDelta;
        EXPECT_GE(std::min(size.x, size.y), 96) << c->entity().path();
    }
    Entity& hero = h.at("Ninja");
    auto* rb = hero.getComponent<Rigidbody2D>();
    float x0 = hero.transform.position().x;
    h.seconds(1);
    EXPECT_FLOAT_EQ(VirtualInput::onScreenAxis("Horizontal"), 1);
    EXPECT_GT(hero.transform.position().x, x0 + 0.7f);
    h.seconds(0.1f);
    EXPECT_FLOAT_EQ(VirtualInput::onScreenAxis("Horizontal"), 0) << "the finger lifted";
    // The jump comes with the press, before the finger lifts.
    h.seconds(0.5f);
    EXPECT_GT(rb->velocity().y, 2.5f);
}

}  // namespace
}  // namespace herotest
