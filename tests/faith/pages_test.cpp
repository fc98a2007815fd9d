// The guide's pages as a player reads them: every line of every panel fits its page in both
// languages, body text is large enough for a phone, long pages scroll to their end, and the
// pages answer a dragging finger, the wheel and the keys.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/engine/time.h"
#include "platform/render/utf8.h"
#include "platform/ui/text_page.h"
#include "platform/ui/ui_system.h"
#include "tests/faith/faith_fixture.h"

namespace pz::test {
namespace {

// Panel entity, the button that opens it.
const std::pair<const char*, const char*> kPanels[] = {
    {"Namaz", "NamazPanelBtn"},         {"NamazResim", "NamazResimPanelBtn"},  {"SabahPanel", "SabahPanelBtn"},
    {"OglePanel", "OglePanelBtn"},      {"IkindiPanel", "IkindiPanelBtn"},     {"AksamPanel", "AksamPanelBtn"},
    {"YatsıPanel", "YatsıPanelBtn"},    {"CumaPanel", "CumaPanelBtn"},         {"CenazePanel", "CenazePanelBtn"},
    {"AbdestPanel", "AbdestPanelBtn"},  {"TeyemmumPanel", "TeyemmumPanelBtn"}, {"GusulPanel", "GusulPanelBtn"},
    {"SurePanel", "SurePanelBtn"},      {"DuaPanel", "DuaPanelBtn"},           {"TesbihatPanel", "TesbihatPanelBtn"},
    {"KaynaklarPanel", "KaynaklarBtn"},
};
constexpr float kBodyPx = 28;     // reference pixels on the 1280×720 canvas
constexpr size_t kMaxChars = 64;  // about sixty letters a line (narrow letters let a few more in)

struct Shown {
    Rect rect;
    float scale = 0;
};
Shown shownAt(Harness& h, Entity& e) {
    for (const UISystem::Node& n : h.rt().ui().layout())
        if (n.entity == &e) return {n.rect, n.scale};
    return {};
}

struct Pages : FaithScene {
    void SetUp() override {
        h.loadScene("NamazHocasi");
        h.frames(1);
    }
};

TEST_F(Pages, EveryLineOfEveryPanelFitsInTurkishAndEnglishAndLongPagesScrollToTheirEnd) {
    Renderer& r = *Renderer::current();
    for (const char* lang : {"tr", "en"}) {
        for (auto [panel, button] : kPanels) {
            SCOPED_TRACE(std::string(lang) + " " + panel);
            std::string path = std::string("Canvas/") + panel;
            press(std::string("Canvas/") + button);
            ASSERT_TRUE(shown(path));
            TextPage& page = h.get<TextPage>(path + "/Sayfa");
            page.language = lang;
            for (const PageBlock& b : page.blocks())
                EXPECT_NE(b.kind, PageBlock::Slot) << "slot " << b.slot << " left empty";
            Shown s = shownAt(h, page.entity());
            ASSERT_GT(s.scale, 0);
            const TextPage::Layout& l = page.layout(r, s.rect.w, s.scale);
            ASSERT_FALSE(l.lines.empty());
            for (const TextPage::Line& line : l.lines) {
                SCOPED_TRACE(line.text);
                EXPECT_GE(line.x, 0);
                EXPECT_LE(line.x + line.w, s.rect.w + 0.5f);
                if (line.sprite) continue;
                EXPECT_GE(line.px, kBodyPx * s.scale - 0.01f);
                if (!line.rtl) {
                    EXPECT_LE(utf8::decode(line.text).size(), kMaxChars);
                }
            }
            if (std::string(lang) == "tr" || std::string(panel) == "SurePanel")
                screenshot(std::string(panel) + (std::string(lang) == "tr" ? "" : "_en"));
            // At the end of the page its last line is inside the page, and no further scroll.
            page.scrollBy(1e9f, r, s.rect, s.scale);
            float top = page.scroll * s.scale;
            const TextPage::Line& last = l.lines.back();
            EXPECT_LE(last.y + last.h - top, s.rect.h + 0.5f);
            EXPECT_GE(last.y - top, 0);
            if (l.contentHeight > s.rect.h) {
                EXPECT_GT(page.scroll, 0);
            }
            if (std::string(panel) == "SurePanel" && std::string(lang) == "tr") screenshot("SurePanel_end");
            page.scroll = 0;
            press(path + "/Kapat");
            EXPECT_FALSE(shown(path));
        }
    }
}

TEST(PagesInput, DragWheelAndKeysScrollTheTopPageWithinItsEnds) {
    TempDir tmp;
    std::string script = tmp.path + "/scroll.txt";
    // The Namaz page sits in the middle of the 1280×720 window.
    std::ofstream(script) << "0.10 click Canvas/NamazPanelBtn\n"
                             "0.30 pointer down 640 500\n"
                             "0.35 pointer move 640 400\n"
                             "0.40 pointer move 640 300\n"
                             "0.45 pointer up 640 300\n"
                             "0.60 wheel -2\n"
                             "0.80 key end\n"
                             "1.00 key up\n"
                             "1.20 wheel 100\n"
                             "1.40 key down\n"
                             "1.60 key home\n";
    HarnessOptions o;
    o.scene = "NamazHocasi";
    o.inputScript = script;
    Harness h(o);
    h.seconds(0.25f);
    TextPage& page = h.get<TextPage>("Canvas/Namaz/Sayfa");
    EXPECT_EQ(page.scroll, 0);
    auto at = [&](float t) {
        h.seconds(t - float(Time::realtimeSinceStartup));
        return page.scroll;
    };
    EXPECT_NEAR(at(0.5f), 200, 1) << "the page follows the finger (200 window px = 200 reference px at 720p)";
    float afterWheel = at(0.7f);
    EXPECT_GT(afterWheel, 200) << "the wheel down scrolls further down";
    Shown s = shownAt(h, page.entity());
    float end = page.maxScroll(*Renderer::current(), s.rect, s.scale);
    EXPECT_GT(end, afterWheel);
    EXPECT_FLOAT_EQ(at(0.9f), end) << "End goes to the end";
    EXPECT_LT(at(1.1f), end) << "Up goes back a little";
    EXPECT_EQ(at(1.3f), 0) << "the wheel stops at the top";
    EXPECT_GT(at(1.5f), 0);
    EXPECT_EQ(at(1.7f), 0) << "Home goes to the top";
}

}  // namespace
}  // namespace pz::test
