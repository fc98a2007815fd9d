// On a touch screen the lines that name keys (a level's tap hint, the pause panels' keys, the
// counter's keys) name touches instead, in the chosen language, before and after a switch;
// with keys they stay as they were.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/input/input.h"
#include "platform/scene/registry.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"
#include "tests/support/harness.h"

using namespace pz;
using namespace pz::test;

namespace {

struct Line {
    const char* table;
    const char* scene;
    const char* path;
    const char* key;
    const char* panel;  // opened first, "" when the line is on show anyway
};

TEST(TouchHints, LinesThatNameKeysNameTouchesOnATouchScreenInEitherLanguage) {
    const Line lines[] = {
        {"level", "1", "Canvas/CountDown/Ipucu", "hint", ""},
        {"level", "14", "Canvas/OptionsPanel/Tuslar", "keys", "Canvas/OptionsPanel"},
        {"level", "GEZI", "Canvas/OptionsPanel/Tuslar", "keys", "Canvas/OptionsPanel"},
        {"Zikirmatik", "Zikirmatik", "Canvas/LA/Say/Tus", "key_j", ""},
    };
    for (const Line& l : lines)
        for (bool touch : {false, true}) {
            std::ifstream in(std::string(PZ_ASSETS_DIR) + "/text/" + l.table + ".json");
            const json rows = json::parse(in)["texts"];
            SCOPED_TRACE(std::string(l.scene) + " " + l.path + (touch ? " touch" : " keys"));
            Harness h;
            h.loadScene(l.scene);
            Input::setTouchSeen(touch);
            h.frames(2);
            const std::string key = std::string(l.key) + (touch ? "_touch" : "");
            // Chosen once in Turkish, then carried through a switch to English and back.
            for (const char* lang : {"tr", "en", "tr"}) {
                SCOPED_TRACE(lang);
                ASSERT_TRUE(
                    h.rt().ui().clickPath(std::string(lang) == "tr" ? "Canvas/DilSecimi/TR" : "Canvas/DilSecimi/EN"));
                if (*l.panel) h.at(l.panel).setActive(true);
                h.frames(2);
                EXPECT_EQ(h.get<Text>(l.path).text, rows[key][lang].get<std::string>());
            }
            Input::setTouchSeen(false);
        }
}

}  // namespace
