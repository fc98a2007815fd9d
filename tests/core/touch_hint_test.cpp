// Texts that name keys name the touches on a touch screen: the market's help line, and the
// load-time check of a TouchHint's rows.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "core/touch_hint.h"
#include "platform/input/input.h"
#include "platform/scene/loader.h"
#include "platform/ui/text.h"
#include "tests/support/harness.h"

namespace pz::test {
namespace {

TEST(TouchHint, TheMarketsHelpNamesTheOnScreenArrowsOnATouchScreen) {
    std::ifstream in(std::string(PZ_ASSETS_DIR) + "/text/shop.json");
    nlohmann::json rows = nlohmann::json::parse(in)["texts"];
    for (bool touch : {false, true}) {
        SCOPED_TRACE(touch ? "touch" : "desktop");
        HarnessOptions o;
        o.scene = "Market";
        Harness h(o);
        h.frames(2);
        Text& help = h.get<Text>("Canvas/Yardim/Text");
        EXPECT_EQ(help.text, rows["market_help"]["tr"].get<std::string>());
        // A touch screen may first show itself at a touch, after the scene has started.
        Input::setTouchSeen(touch);
        h.frames(1);
        EXPECT_EQ(help.text, rows[touch ? "market_help_touch" : "market_help"]["tr"].get<std::string>());
        Input::setTouchSeen(false);
    }
}

// A key that is not TABLE.KEY, or whose table lacks the row or its touch row, is refused when
// the scene loads, naming what is missing.
TEST(TouchHint, AKeyWithoutBothRowsIsRefusedAtLoad) {
    Harness h;
    const struct {
        const char* key;
        const char* error;
    } cases[] = {
        {"market_help", "\"market_help\" is not TABLE.KEY"},
        {"shop.", "\"shop.\" is not TABLE.KEY"},
        {".market_help", "\".market_help\" is not TABLE.KEY"},
        {"shop.close", "assets/text/shop.json needs both \"close\" and \"close_touch\""},
        {"shop.no_such_row", "needs both \"no_such_row\" and \"no_such_row_touch\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        const std::string file = h.tempDir() + "/hint.json";
        std::ofstream(file) << R"({"version": 1, "entities": [{"name": "Help", "components": [)"
                            << R"({"type": "Text", "fields": {"text": "x"}},)"
                            << R"({"type": "TouchHint", "fields": {"textKey": ")" << c.key << R"("}}]}]})";
        try {
            buildSceneFile(file);
            ADD_FAILURE() << "accepted";
        } catch (const LoadError& e) {
            EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
        }
    }
}

// The touch row only on a touch screen and only where the table has one: a sign or line
// without it keeps its own text (empty here), never the missing row's key.
TEST(TouchHint, TheTouchRowOnlyOnATouchScreenAndOnlyWhereThereIsOne) {
    Harness h;
    const std::string touchHelp = "Ekrandaki oklarla kapılara yürü: kapının önünde durunca paneli açılır";
    const struct {
        const char* key;
        bool touch;
        std::string want;
    } cases[] = {
        {"shop.market_help", true, touchHelp},
        {"shop.market_help", false, ""},
        {"shop.close", true, ""},
        {"shop.no_such_row", true, ""},
        {"no_dot", true, ""},
        {"no_such_table.x", true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + (c.touch ? " touch" : " desktop"));
        Input::setTouchSeen(c.touch);
        EXPECT_EQ(touchVariant(c.key), c.want);
    }
    Input::setTouchSeen(false);
}

}  // namespace
}  // namespace pz::test
