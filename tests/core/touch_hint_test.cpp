// A text naming keys gives way to its touch row once the device shows a touch, in the chosen
// language; a hint set up wrongly says so and leaves the text alone.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "core/save_keys.h"
#include "core/touch_hint.h"
#include "platform/input/input.h"
#include "platform/ui/text.h"
#include "tests/support/harness.h"

using namespace pz::test;

namespace {

struct TouchOff {
    ~TouchOff() { pz::Input::setTouchSeen(false); }
};

struct Hinted {
    pz::Text* text;
    TouchHint* hint;
};

Hinted hinted(Harness& h, const std::string& touchKey, bool withText = true) {
    pz::Entity& e = h.engine().createEntity("Metin");
    pz::Text& t = e.addComponent<pz::Text>();
    t.text = "Boşluk uçar";
    TouchHint& hint = e.addComponent<TouchHint>();
    hint.touchKey = touchKey;
    if (withText) hint.text = &t;
    h.engine().awaken(e);
    return {&t, &hint};
}

TEST(TouchHint, TheTouchRowShowsOnceATouchIsSeenInTheChosenLanguage) {
    std::ifstream in(std::string(PZ_ASSETS_DIR) + "/text/AnaMenu.json");
    const nlohmann::json rows = nlohmann::json::parse(in)["texts"]["info_body_touch"];
    TouchOff off;
    for (const char* dil : {"Turkcesi", "Ingilizcesi"}) {
        SCOPED_TRACE(dil);
        Harness h;
        keys::Dil.set(dil);
        Hinted x = hinted(h, "AnaMenu.info_body_touch");
        pz::Input::setTouchSeen(false);
        h.frames(3);
        EXPECT_EQ(x.text->text, "Boşluk uçar") << "keys until a touch";
        pz::Input::setTouchSeen(true);
        h.frames(1);
        EXPECT_EQ(x.text->text, rows[dil[0] == 'T' ? "tr" : "en"].get<std::string>());
    }
}

TEST(TouchHint, AHintSetUpWronglyIsLoggedAndLeavesTheTextAlone) {
    struct Case {
        const char* touchKey;
        bool withText;
        const char* log;
    };
    TouchOff off;
    for (const Case& c :
         {Case{"info_body_touch", true, "is not TABLE.KEY"}, Case{".info_body_touch", true, "TABLE.KEY"},
          Case{"AnaMenu.", true, "TABLE.KEY"}, Case{"AnaMenu.info_body_touch", false, "no text"}}) {
        SCOPED_TRACE(c.touchKey);
        Harness h;
        Hinted x = hinted(h, c.touchKey, c.withText);
        pz::Input::setTouchSeen(true);
        h.frames(2);
        EXPECT_TRUE(h.logged(std::string("TouchHint on Metin: ") + (c.withText ? "touchKey" : "no text")));
        EXPECT_TRUE(h.logged(c.log));
        EXPECT_EQ(x.text->text, "Boşluk uçar");
        EXPECT_FALSE(x.hint->enabled());
    }
}

// The text going before the first touch (its entity destroyed) leaves the hint with nothing to do.
TEST(TouchHint, ATextGoneBeforeTheFirstTouchIsNoFault) {
    TouchOff off;
    Harness h;
    pz::Entity& holder = h.engine().createEntity("Ipucu");
    pz::Entity& line = h.engine().createEntity("Metin");
    TouchHint& hint = holder.addComponent<TouchHint>();
    hint.touchKey = "AnaMenu.info_body_touch";
    hint.text = &line.addComponent<pz::Text>();
    h.engine().awaken(holder);
    h.engine().awaken(line);
    h.frames(1);
    h.engine().destroy(line);
    h.frames(1);
    pz::Input::setTouchSeen(true);
    h.frames(2);
    EXPECT_TRUE(hint.enabled());
}

}  // namespace
