/*
 * Checks the UI from layout arithmetic up to drawn pixels. Apart from the pure layout cases, the
 * tests load the demo scene, send pointer, finger or script input through whole frames, and then
 * look at what changed: label text, click counters, virtual axes, log lines or pixels. The scene's
 * two buttons, one interactable and one disabled, serve as targets throughout. State carries over
 * between the steps of a test, so the order of presses and releases within it matters.
 */
#include <gtest/gtest.h>

#include "platform/input/input_script.h"
#include "platform/input/virtual_input.h"
#include "platform/ui/on_screen_controls.h"
#include "tests/platform/ui/ui_fixture.h"

namespace pz::test {
namespace {

// Here y grows upwards. The size is the anchor span plus sizeDelta, and the pivot point sits at
// the anchor plus anchoredPosition. For "moved" that gives x = 640 + 10 - 100 = 550 and y = 360 -
// 20 - 50 = 290. With stretched anchors a negative sizeDelta is a margin: 1280 - 40 = 1240 wide,
// which leaves 20 on either side.
TEST(RectTransformLayout, AnchorsPivotAndSize) {
    UiRect parent{0, 0, 1280, 720};
    struct Case {
        const char* what;
        Vec2 amin, amax, pivot, size, pos;
        UiRect want;
    } cases[] = {
        {"centred", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {200, 100}, {0, 0}, {540, 310, 200, 100}},
        {"moved", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {200, 100}, {10, -20}, {550, 290, 200, 100}},
        {"top-left corner", {0, 1}, {0, 1}, {0, 1}, {200, 100}, {20, -20}, {20, 600, 200, 100}},
        {"stretched", {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0}, {0, 0, 1280, 720}},
        {"stretched with margins", {0, 0}, {1, 1}, {.5f, .5f}, {-40, -20}, {0, 0}, {20, 10, 1240, 700}},
        {"bottom strip", {0, 0}, {1, 0}, {.5f, 0}, {0, 80}, {0, 0}, {0, 0, 1280, 80}},
    };
    for (auto& c : cases) {
        RectTransform r;
        r.anchorMin = c.amin;
        r.anchorMax = c.amax;
        r.pivot = c.pivot;
        r.sizeDelta = c.size;
        r.anchoredPosition = c.pos;
        EXPECT_EQ(r.layout(parent), c.want) << c.what;
    }
}

TEST_F(UiWorld, TheCanvasScalesWithTheLetterboxedView) {
    loadDemo();
    Rect r = ui->rectOf(at("Canvas/ChangeButton"));
    // The window is 1280×720 here, so the scale is one and the numbers can be compared exactly.
    EXPECT_EQ(r, (Rect{280, 544, 320, 96}));
    Rect caption = ui->rectOf(at("Canvas/ChangeButton/Text"));
    EXPECT_EQ(caption, r);

    // The same scene in a square window: the 16:9 area sits in the middle at 563/720 scale.
    auto square = std::make_unique<Renderer>(RendererOptions{true, 1000, 1000});
    UISystem other(square.get());
    Rect s = other.rectOf(at("Canvas/ChangeButton"));
    // A width of 1000 at 16:9 gives a height of 562.5, taken as 563, which leaves bars of about
    // 218 above and below. Only y gets that offset: 218 + 544 * k is about 643. The tolerance of
    // half a pixel absorbs the rounding.
    float k = 563.f / 720.f;
    EXPECT_NEAR(s.x, 280 * k, 0.5);
    EXPECT_NEAR(s.y, 218 + 544 * k, 0.5);
    EXPECT_NEAR(s.w, 320 * k, 0.5);
}

TEST_F(UiWorld, AClickOnAnInteractableButtonRunsItsBinding) {
    loadDemo();
    Text& label = *at("Canvas/Label").getComponent<Text>();
    EXPECT_EQ(label.text, "Label");
    click(centre("Canvas/ChangeButton"));
    EXPECT_EQ(label.text, "Clicked");
    EXPECT_TRUE(Log::contains("demo: label set to Clicked"));
}

TEST_F(UiWorld, ADisabledButtonDoesNothing) {
    loadDemo();
    click(centre("Canvas/DisabledButton"));
    EXPECT_EQ(at("Canvas/Label").getComponent<Text>()->text, "Label");
    EXPECT_FALSE(Log::contains("demo: label set to"));
    // Nor from a script.
    EXPECT_TRUE(ui->clickPath("Canvas/DisabledButton"));
    // The frame gives a click queued by the script call the chance to run before the label is
    // checked.
    frame();
    EXPECT_EQ(at("Canvas/Label").getComponent<Text>()->text, "Label");
}

TEST_F(UiWorld, PressOnOneButtonAndReleaseOnAnotherIsNoClick) {
    loadDemo();
    // Both buttons must be able to react, or the release on the second would prove nothing.
    at("Canvas/DisabledButton").getComponent<Button>()->interactable = true;
    press(centre("Canvas/ChangeButton"));
    release(centre("Canvas/DisabledButton"));
    EXPECT_EQ(at("Canvas/Label").getComponent<Text>()->text, "Label");
    press(centre("Canvas/ChangeButton"));
    // A corner away from the buttons: letting go over empty space drops the click too.
    release({5, 5});
    EXPECT_EQ(at("Canvas/Label").getComponent<Text>()->text, "Label");
}

TEST_F(UiWorld, OneFingerHoldsAButtonWhileAnotherTapsASecond) {
    // Two on-screen controls as the platform hero uses them: walk while held, jump on a tap.
    loadDemo();
    // References to the components are kept for the whole test, so presses and counters can be
    // read between frames.
    Button& walk = *at("Canvas/ChangeButton").getComponent<Button>();
    Button& jump = *at("Canvas/DisabledButton").getComponent<Button>();
    jump.interactable = true;
    int walkClicks = 0, jumpClicks = 0;
    walk.addListener([&] { ++walkClicks; });
    jump.addListener([&] { ++jumpClicks; });
    auto& walking = walk.entity().addComponent<OnScreenControl>();
    walking.axis = "Horizontal";
    walking.axisValue = 1;
    auto& jumping = jump.entity().addComponent<OnScreenControl>();
    jumping.button = "Jump";
    const Vec2 w = centre("Canvas/ChangeButton"), j = centre("Canvas/DisabledButton"), sky{640, 300};

    frame([&] { Input::fingerDown(1, w); });
    // A frame without events: the hold has to last by itself while the finger stays down.
    frame();
    EXPECT_TRUE(walk.pressed);
    EXPECT_EQ(VirtualInput::getAxis("Horizontal"), 1);

    frame([&] { Input::fingerDown(2, j); });
    EXPECT_TRUE(VirtualInput::getButtonDown("Jump"));
    // Each finger keeps its own button, so the second press must not release the first.
    EXPECT_TRUE(walk.pressed && jump.pressed);
    EXPECT_TRUE(jump.currentTint() == jump.pressedColor) << "the second finger's button looks pressed";
    frame([&] { Input::fingerUp(2, j); });
    EXPECT_EQ(jumpClicks, 1);
    EXPECT_TRUE(VirtualInput::getButtonUp("Jump"));
    EXPECT_FALSE(jump.pressed);
    // The walk button's click comes only when its own finger lifts, not when the other one does.
    EXPECT_EQ(walkClicks, 0);
    EXPECT_TRUE(walk.pressed);
    EXPECT_EQ(VirtualInput::getAxis("Horizontal"), 1) << "the walk goes on under the first finger";

    frame([&] { Input::fingerUp(1, w); });
    EXPECT_EQ(walkClicks, 1);
    EXPECT_FALSE(walk.pressed);
    EXPECT_EQ(VirtualInput::getAxis("Horizontal"), 0);

    // Two fingers on one button hold it until the last lets go; one that slides off clicks nothing.
    frame([&] {
        Input::fingerDown(3, w);
        Input::fingerDown(4, w);
    });
    // Finger 3 leaves the button and lifts over the sky. The count stays at 1 and the axis at 1,
    // because finger 4 still holds the button; its release on the button then makes the count 2.
    frame([&] {
        Input::fingerMove(3, sky);
        Input::fingerUp(3, sky);
    });
    EXPECT_EQ(walkClicks, 1);
    EXPECT_EQ(VirtualInput::getAxis("Horizontal"), 1);
    frame([&] { Input::fingerUp(4, w); });
    EXPECT_EQ(walkClicks, 2);
    EXPECT_EQ(VirtualInput::getAxis("Horizontal"), 0);

    // A hold whose finger vanishes (the input was reset) ends without a click.
    frame([&] { Input::fingerDown(5, j); });
    // The reset forgets finger 5 without a release event, so the next frame must notice by itself
    // that the holder is gone. The jump count stays at the 1 from finger 2.
    Input::reset();
    frame();
    EXPECT_FALSE(jump.pressed);
    EXPECT_EQ(jumpClicks, 1);
    EXPECT_FALSE(jumping.held);
    EXPECT_FALSE(walking.held);
}

// Sums up the taps that game code sees from inside its own frame callback, where a tap taken by
// the UI must not show.
struct TapProbe : Component {
    int taps = 0;
    void onFrame() override { taps += Input::tapThisFrame(); }
};

TEST_F(UiWorld, APressOnAButtonIsNoGameTap) {
    loadDemo();
    Entity& e = engine->createEntity("Probe");
    TapProbe& probe = e.addComponent<TapProbe>();
    engine->awaken(e);
    frame();
    press(centre("Canvas/ChangeButton"));
    release(centre("Canvas/ChangeButton"));
    // The disabled button swallows the tap as well, although it runs no click.
    press(centre("Canvas/DisabledButton"));
    release(centre("Canvas/DisabledButton"));
    EXPECT_EQ(probe.taps, 0);
    press({640, 300});  // the open sky
    release({640, 300});
    // Press and release together count once, which also proves that the probe was running during
    // the zero above.
    EXPECT_EQ(probe.taps, 1);
}

// The result of clickPath says whether the path leads to a button, not whether the click had an
// effect: a hidden button gives true and yet leaves the label alone, while a path to something
// else or to nothing gives false.
TEST_F(UiWorld, ScriptsClickButtonsByPath) {
    loadDemo();
    InputScript s = InputScript::parse("0.0 click Canvas/ChangeButton\n");
    frame([&] { s.play(1.0); });
    EXPECT_EQ(at("Canvas/Label").getComponent<Text>()->text, "Clicked");
    EXPECT_FALSE(ui->clickPath("Canvas/Title")) << "no button there";
    EXPECT_FALSE(ui->clickPath("Canvas/Nowhere"));
    at("Canvas/ChangeButton").setActive(false);
    // The label is put back by hand, so that a second click would show as a change.
    at("Canvas/Label").getComponent<Text>()->text = "Label";
    EXPECT_TRUE(ui->clickPath("Canvas/ChangeButton"));
    frame();
    EXPECT_EQ(at("Canvas/Label").getComponent<Text>()->text, "Label") << "a hidden button was clicked";
}

TEST_F(UiWorld, AButtonShowsHoverPressedAndDisabledLooks) {
    loadDemo();
    Button& b = *at("Canvas/ChangeButton").getComponent<Button>();
    // Renders before reading, since the pixel has to reflect the button's current state. Ten
    // pixels below the top edge is face colour, not lettering.
    auto look = [&](const char* path) {
        renderer->renderNow();
        Rect r = ui->rectOf(at(path));
        return renderer->pixel(int(r.x + r.w / 2), int(r.y + 10));  // on the button face, off its caption
    };
    uint32_t normal = look("Canvas/ChangeButton");
    uint32_t disabled = look("Canvas/DisabledButton");
    EXPECT_NE(normal, disabled);
    press(centre("Canvas/ChangeButton"));
    EXPECT_TRUE(b.pressed);
    uint32_t pressed = look("Canvas/ChangeButton");
    EXPECT_NE(pressed, normal);
    // The mask keeps the lowest byte, a single colour channel, so the comparison is not swayed by
    // the others.
    EXPECT_LT(pressed & 0xFF, normal & 0xFF) << "pressing darkens";
    release(centre("Canvas/ChangeButton"));
    EXPECT_FALSE(b.pressed);
}

// The title is hidden both directly and through its parent, and the list must still hold it.
TEST_F(UiWorld, AllTextsIncludeHiddenOnes) {
    loadDemo();
    at("Canvas/Title").setActive(false);
    at("Canvas").setActive(false);
    auto texts = ui::allTexts();
    EXPECT_EQ(texts.size(), 4u);
    bool title = false;
    for (Text* t : texts) title = title || t->text == "İşçi ığdır şöğüç";
    EXPECT_TRUE(title);
}

TEST_F(UiWorld, TheDemoSceneDraws) {
    loadDemo();
    frame();
    renderer->renderNow();
    // The title's Turkish letters make this a check of the font as well: a missing glyph would
    // leave a log line.
    EXPECT_FALSE(Log::contains("no glyph"));
    // Title text (white) at the top centre; the camera's background elsewhere.
    Rect title = ui->rectOf(at("Canvas/Title"));
    // Sampling every other column is enough for a rough count. Alpha is masked off before the
    // comparison, and the threshold of 100 asks only that lettering is there, not for an exact
    // shape.
    int white = 0;
    for (int y = int(title.y); y < int(title.y + title.h); ++y)
        for (int x = int(title.x); x < int(title.x + title.w); x += 2)
            white += (renderer->pixel(x, y) & 0xFFFFFF) > 0xE0E0E0;
    EXPECT_GT(white, 100);
    EXPECT_EQ(renderer->pixel(5, 360), 0xFF1D3557u);
    EXPECT_EQ(at("Hero").getComponent<Animator>()->currentState(), "Fly");
    EXPECT_GT(at("Sparks").getComponent<ParticleSystem>()->particleCount(), 0u);
}

}  // namespace
}  // namespace pz::test
