#include <gtest/gtest.h>

#include "platform/engine/time.h"
#include "platform/input/input_script.h"
#include "tests/platform/ui/ui_fixture.h"

namespace pz::test {
namespace {

struct FieldWorld : UiWorld {
    InputField* field = nullptr;
    Text* shown = nullptr;
    Text* hint = nullptr;
    ::DemoLabel* sink = nullptr;

    void SetUp() override {
        UiWorld::SetUp();
        Entity& canvas = engine->createEntity("Canvas");
        canvas.addComponent<Canvas>();
        Entity& label = engine->createEntity("Label", &canvas);
        label.addComponent<RectTransform>();
        Text& lt = label.addComponent<Text>();
        sink = &canvas.addComponent<::DemoLabel>();
        sink->label = &lt;
        Entity& f = engine->createEntity("Nick", &canvas);
        auto& rt = f.addComponent<RectTransform>();
        rt.sizeDelta = {400, 60};
        f.addComponent<Image>();
        field = &f.addComponent<InputField>();
        Entity& t = engine->createEntity("Text", &f);
        t.addComponent<RectTransform>().anchorMax = {1, 1};
        t.getComponent<RectTransform>()->anchorMin = {0, 0};
        shown = &t.addComponent<Text>();
        Entity& p = engine->createEntity("Placeholder", &f);
        p.addComponent<RectTransform>();
        hint = &p.addComponent<Text>();
        hint->text = "Takma ad";
        field->textComponent = shown;
        field->placeholder = hint;
        engine->awaken(canvas);
        frame();
    }
    void type(const std::string& s) {
        frame([&] { Input::addText(s); });
    }
    void key(const char* k) {
        frame([&] { Input::tapKey(k); });
    }
};

TEST_F(FieldWorld, TypingTurkishThenBackspaceRemovesAWholeLetter) {
    click({640, 360});
    ASSERT_TRUE(field->focused());
    type("Ayşe");
    EXPECT_EQ(field->text, "Ayşe");
    EXPECT_EQ(shown->text, "Ayşe");
    EXPECT_FALSE(hint->entity().activeSelf()) << "the placeholder hides once there is text";
    key("backspace");
    EXPECT_EQ(field->text, "Ayş");
    key("backspace");
    EXPECT_EQ(field->text, "Ay");
    type("ğı");
    EXPECT_EQ(field->text, "Ayğı");
}

TEST_F(FieldWorld, TextGoesNowhereWithoutFocus) {
    type("abc");
    EXPECT_EQ(field->text, "");
    EXPECT_TRUE(hint->entity().activeSelf());
    click({640, 360});
    type("x");
    click({10, 10});  // a press elsewhere ends the edit
    EXPECT_FALSE(field->focused());
    type("y");
    EXPECT_EQ(field->text, "x");
}

TEST_F(FieldWorld, CharacterLimitCountsLettersNotBytes) {
    field->characterLimit = 3;
    click({640, 360});
    type("Ayşegül");
    EXPECT_EQ(field->text, "Ayş");
    type("e");
    EXPECT_EQ(field->text, "Ayş");
    key("backspace");
    type("ğü");
    EXPECT_EQ(field->text, "Ayğ");
}

TEST_F(FieldWorld, ScriptsTypeIntoAFieldByPathWithinItsLimit) {
    field->characterLimit = 5;
    InputScript s = InputScript::parse("0.0 type Canvas/Nick Şükrü Bey\n");
    frame([&] { s.play(1.0); });
    EXPECT_EQ(field->text, "Şükrü");
    EXPECT_TRUE(field->focused());
    EXPECT_FALSE(ui->typePath("Canvas/Label", "x")) << "no field there";
}

TEST_F(FieldWorld, EndingTheEditHandsTheTextToItsBinding) {
    OpCall c;
    c.target = sink->entityRef();
    c.component = "DemoLabel";
    c.op = "SetText";
    c.arg = "";
    field->onEndEdit.push_back(c);
    click({640, 360});
    type("Zarvok");
    key("return");
    EXPECT_FALSE(field->focused());
    EXPECT_EQ(sink->label->text, "Zarvok");
    EXPECT_TRUE(Log::contains("demo: label set to Zarvok"));
}

TEST_F(FieldWorld, AFocusedFieldDrawsItsCaret) {
    click({640, 360});
    Time::realtimeSinceStartup = 10.25;  // the caret's visible half-second
    renderer->renderNow();
    Rect r = ui->rectOf(field->entity());
    int dark = 0;
    for (int x = int(r.x); x < int(r.x + 30); ++x) dark += (renderer->pixel(x, int(r.y + r.h / 2)) & 0xFF) < 0x80;
    EXPECT_GT(dark, 0);
}

}  // namespace
}  // namespace pz::test
