// The on-screen joystick under the UI's pointers: drag by mouse or finger, the dead zone, the
// rim, back to the centre on release, and one pointer per joystick beside other fingers.
#include "platform/ui/on_screen_joystick.h"

#include "platform/input/virtual_input.h"
#include "platform/ui/on_screen_controls.h"
#include "tests/platform/ui/ui_fixture.h"

namespace pz::test {
namespace {

struct Joystick : UiWorld {
    OnScreenJoystick* stick = nullptr;
    RectTransform* knob = nullptr;
    Rect base;
    Vec2 c;

    void build() {
        loadDemo();
        // The demo's label makes the base: a joystick takes its pointer before any button would.
        Entity& e = at("Canvas/ChangeButton");
        stick = &e.addComponent<OnScreenJoystick>();
        Entity& k = engine->createEntity("Knob", &e);
        knob = &k.addComponent<RectTransform>();
        stick->knob = k.ref();
        frame();
        base = ui->rectOf(e);
        c = {base.x + base.w / 2, base.y + base.h / 2};
    }
    float radius() const { return std::min(base.w, base.h) / 2; }
};

TEST_F(Joystick, DragGivesTheOffsetOverTheRadiusInsideTheDeadZoneAndTheRim) {
    build();
    ASSERT_GT(radius(), 10);
    struct Case {
        const char* what;
        float dx, dy;  // in radii, window y down
        float h, v;
    };
    const Case cases[] = {
        {"inside the dead zone", 0.1f, 0, 0, 0}, {"half right", 0.5f, 0, 0.5f, 0},          {"full left", -1, 0, -1, 0},
        {"past the rim, clamped", 3, 0, 1, 0},   {"up and right", 0.6f, -0.6f, 0.6f, 0.6f},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Vec2 start{c.x, c.y};
        Vec2 to{c.x + k.dx * radius(), c.y + k.dy * radius()};
        frame([&] { Input::pointerDown(0, start); });
        frame([&] { Input::pointerMove(to); });
        EXPECT_TRUE(stick->held);
        EXPECT_NEAR(stick->Horizontal, k.h, 0.02f);
        EXPECT_NEAR(stick->Vertical, k.v, 0.02f);
        EXPECT_LE(std::hypot(knob->anchoredPosition.x, knob->anchoredPosition.y),
                  at("Canvas/ChangeButton").getComponent<RectTransform>()->sizeDelta.y / 2 + 0.01f)
            << "the knob stays on the base";
        frame([&] { Input::pointerUp(0, to); });
        frame();
        EXPECT_FALSE(stick->held);
        EXPECT_EQ(stick->Horizontal, 0) << "back to the centre on release";
        EXPECT_EQ(knob->anchoredPosition.x, 0);
        EXPECT_EQ(knob->anchoredPosition.y, 0);
    }
    // The press is the joystick's: no game tap under it.
    frame([&] { Input::pointerDown(0, c); });
    EXPECT_FALSE(Input::tapThisFrame());
    frame([&] { Input::pointerUp(0, c); });
}

TEST_F(Joystick, OneFingerHoldsItWhileAnotherWorksAButtonAndASecondFingerOnItIsIgnored) {
    build();
    Button& jump = *at("Canvas/DisabledButton").getComponent<Button>();
    jump.interactable = true;
    jump.entity().addComponent<OnScreenControl>().button = "Jump";
    Vec2 right{c.x + radius(), c.y}, left{c.x - radius() * 0.8f, c.y};
    Rect jr = ui->rectOf(jump.entity());
    Vec2 j{jr.x + jr.w / 2, jr.y + jr.h / 2};

    frame([&] { Input::fingerDown(1, c); });
    frame([&] { Input::fingerMove(1, right); });
    EXPECT_NEAR(stick->Horizontal, 1, 0.01f);
    // A second finger on the joystick takes nothing from the first.
    frame([&] { Input::fingerDown(2, left); });
    frame([&] { Input::fingerMove(2, {left.x - 5, left.y}); });
    EXPECT_NEAR(stick->Horizontal, 1, 0.01f);
    frame([&] { Input::fingerUp(2, left); });
    EXPECT_TRUE(stick->held) << "the second finger lifting lets nothing go";
    // A third finger jumps while the first still steers.
    frame([&] { Input::fingerDown(3, j); });
    EXPECT_TRUE(VirtualInput::getButtonDown("Jump"));
    EXPECT_NEAR(stick->Horizontal, 1, 0.01f);
    frame([&] { Input::fingerUp(3, j); });
    frame([&] { Input::fingerUp(1, right); });
    EXPECT_FALSE(stick->held);
    EXPECT_EQ(stick->Horizontal, 0);
    // Hidden, it lets go at once.
    frame([&] { Input::fingerDown(4, c); });
    frame([&] { Input::fingerMove(4, right); });
    at("Canvas/ChangeButton").setActive(false);
    EXPECT_EQ(stick->Horizontal, 0);
    frame();
    frame([&] { Input::fingerUp(4, right); });
}

}  // namespace
}  // namespace pz::test
