// The guide's pages as a player reads them: every line of every panel fits its page in both
// languages, body text is large enough for a phone, long pages scroll to their end, and the
// pages answer a dragging finger, the wheel and the keys.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <set>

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
// Pages looked at in both languages, at their top and their end.
const std::set<std::string> kShotsInBothLanguages = {"AksamPanel", "CumaPanel", "CenazePanel", "SurePanel"};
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
            std::string shot = std::string(panel) + (std::string(lang) == "tr" ? "" : "_en");
            bool inBoth = kShotsInBothLanguages.count(panel) > 0;
            if (std::string(lang) == "tr" || inBoth) screenshot(shot);
            if (inBoth) {
                page.scroll = page.maxScroll(r, s.rect, s.scale) / 2;
                screenshot(shot + "_mid");
            }
            // At the end of the page its last line is inside the page, and no further scroll.
            page.scrollBy(1e9f, r, s.rect, s.scale);
            float top = page.scroll * s.scale;
            const TextPage::Line& last = l.lines.back();
            EXPECT_LE(last.y + last.h - top, s.rect.h + 0.5f);
            EXPECT_GE(last.y - top, 0);
            if (l.contentHeight > s.rect.h) {
                EXPECT_GT(page.scroll, 0);
            }
            if (inBoth) screenshot(shot + "_end");
            page.scroll = 0;
            press(path + "/Kapat");
            EXPECT_FALSE(shown(path));
        }
    }
}

TEST_F(Pages, ScrolledAnywhereAPageShowsOnlyWholeLinesAtItsEdges) {
    Renderer& r = *Renderer::current();
    for (auto [panel, button] : {kPanels[0], kPanels[1], kPanels[12]}) {  // text, pictures, Arabic
        SCOPED_TRACE(panel);
        std::string path = std::string("Canvas/") + panel;
        press(std::string("Canvas/") + button);
        TextPage& page = h.get<TextPage>(path + "/Sayfa");
        Shown s = shownAt(h, page.entity());
        float end = page.maxScroll(r, s.rect, s.scale);
        ASSERT_GT(end, 0);
        int cutLinesHidden = 0;
        for (float at = 0; at <= end + 13; at += 13) {
            page.scroll = std::min(at, end);
            float top = s.rect.y - std::round(page.scroll * s.scale);
            std::vector<const TextPage::Line*> shownLines = page.visibleLines(r, s.rect, s.scale);
            for (const TextPage::Line& line : page.layout(r, s.rect.w, s.scale).lines) {
                if (line.sprite) continue;
                float y = top + line.y;
                bool whole = y >= s.rect.y - 0.5f && y + line.h <= s.rect.y + s.rect.h + 0.5f;
                bool cut = !whole && y + line.h > s.rect.y && y < s.rect.y + s.rect.h;
                bool drawn = std::find(shownLines.begin(), shownLines.end(), &line) != shownLines.end();
                EXPECT_EQ(drawn, whole) << "scroll " << page.scroll << ": " << line.text;
                cutLinesHidden += cut;
            }
        }
        EXPECT_GT(cutLinesHidden, 0) << "the scroll steps met lines across the edges";
        page.scroll = 0;
        press(path + "/Kapat");
    }
}

TEST_F(Pages, TheLanguageButtonsSitWhereTheMainMenuHasThemAndWorkOverAnOpenPage) {
    auto rectOf = [&](const char* p) { return h.rt().ui().rectOf(h.at(p)); };
    Rect tr = rectOf("Canvas/DilSecimi/TR"), en = rectOf("Canvas/DilSecimi/EN");
    h.loadScene("AnaMenu");
    h.frames(1);
    Rect menuTr = rectOf("Canvas/DilSecimi/TR"), menuEn = rectOf("Canvas/DilSecimi/EN");
    for (auto [a, b] : {std::pair{tr, menuTr}, std::pair{en, menuEn}}) {
        EXPECT_FLOAT_EQ(a.x, b.x);
        EXPECT_FLOAT_EQ(a.y, b.y);
        EXPECT_FLOAT_EQ(a.w, b.w);
        EXPECT_FLOAT_EQ(a.h, b.h);
    }

    // A finger on EN while a page is open switches the page, and nothing covers the button.
    TempDir tmp;
    std::string script = tmp.path + "/lang.txt";
    float x = en.x + en.w / 2, y = en.y + en.h / 2;
    std::ofstream(script) << "0.10 click Canvas/NamazPanelBtn\n0.30 pointer down " << x << " " << y
                          << "\n0.35 pointer up " << x << " " << y << "\n";
    HarnessOptions o;
    o.scene = "NamazHocasi";
    o.inputScript = script;
    Harness g(o);
    g.seconds(0.6f);
    EXPECT_TRUE(g.engine().findPath("Canvas/Namaz")->activeSelf());
    EXPECT_EQ(g.get<TextPage>("Canvas/Namaz/Sayfa").language, "en");
}

TEST(PagesPictures, EachPosturePictureCanBeSeenWholeAtBothWindowShapes) {
    for (auto [w, hgt] : {std::pair{1280, 720}, std::pair{800, 600}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(hgt));
        HarnessOptions o;
        o.scene = "NamazHocasi";
        o.width = w;
        o.height = hgt;
        Harness h(o);
        h.frames(1);
        ASSERT_TRUE(h.get<Button>("Canvas/NamazResimPanelBtn").click());
        h.frames(1);
        Renderer& r = *Renderer::current();
        TextPage& page = h.get<TextPage>("Canvas/NamazResim/Sayfa");
        Shown s = shownAt(h, page.entity());
        std::vector<const TextPage::Line*> pictures;
        for (const TextPage::Line& line : page.layout(r, s.rect.w, s.scale).lines)
            if (line.sprite) pictures.push_back(&line);
        ASSERT_EQ(pictures.size(), 4u);
        for (size_t i = 0; i < pictures.size(); ++i) {
            const TextPage::Line& pic = *pictures[i];
            // The picture with its caption under it, scrolled to the page's top.
            page.scroll = std::max(0.f, (pic.y - page.padding * s.scale) / s.scale);
            page.scroll = std::min(page.scroll, page.maxScroll(r, s.rect, s.scale));
            float top = s.rect.y - std::round(page.scroll * s.scale);
            EXPECT_GE(top + pic.y, s.rect.y - 0.5f);
            EXPECT_LE(top + pic.y + pic.h, s.rect.y + s.rect.h + 0.5f) << "picture " << i << " fits the page";
            EXPECT_GE(pic.h, 150 * s.scale) << "drawn large enough to read the posture";
            h.frames(1);
            FaithScene::screenshot("posture_" + std::to_string(i + 1) + "_" + std::to_string(w) + "x" +
                                   std::to_string(hgt));
        }
    }
}

TEST(PagesInput, DragWheelAndKeysScrollTheTopPageWithinItsEnds) {
    TempDir tmp;
    std::string script = tmp.path + "/scroll.txt";
    // The Namaz page sits in the middle of the 1280×720 window.
    std::ofstream(script) << "0.10 click Canvas/NamazPanelBtn\n"
                             "0.30 pointer down 640 450\n"
                             "0.35 pointer move 640 350\n"
                             "0.40 pointer move 640 250\n"
                             "0.45 pointer up 640 250\n"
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

// The funeral supplication for a woman is the man's from "ve hussa" on with only the words that
// speak of the departed made feminine, in the Turkish and in the English reading alike; the
// English reading is spelt for an English reader, with none of the Turkish letters.
TEST_F(Pages, TheFuneralSupplicationForAWomanChangesOnlyTheWordsThatSpeakOfTheDeparted) {
    const std::vector<PageBlock>& blocks = h.get<TextPage>("Canvas/CenazePanel/Sayfa").blocks();
    const PageBlock *man = nullptr, *woman = nullptr;
    for (size_t i = 0; i < blocks.size(); ++i) {
        if (blocks[i].in("tr").rfind("Allâhümmağfir", 0) == 0) man = &blocks[i];
        if (blocks[i].in("tr").rfind("Ve hussa", 0) == 0) woman = &blocks[i];
    }
    ASSERT_TRUE(man && woman);
    struct Form {
        const char* lang;
        const char *from, *capital;
        std::vector<std::pair<std::string, std::string>> swaps;  // the man's words, the woman's
    };
    const Form forms[] = {
        {"tr",
         "ve hussa",
         "Ve hussa",
         {{"hâzelmeyyite ", "hâzihilmeyyitete "},
          {"in kâne muhsinen", "in kânet muhsineten"},
          {"ihsânihî", "ihsaniha"},
          {"in kâne müsîen", "in kânet müsieten"},
          {"anhü ", "anhâ "},
          {"lakkıhil'emne", "lakkihâlemne"}}},
        {"en",
         "wakhuṣṣa",
         "Wakhuṣṣa",
         {{"hādhal-mayyita ", "hādhihil-mayyitata "},
          {"kāna muḥsinan", "kānat muḥsinatan"},
          {"iḥsānihī", "iḥsānihā"},
          {"kāna musī'an", "kānat musī'atan"},
          {"'anhu ", "'anhā "},
          {"walaqqihil-amna", "walaqqihal-amna"}}},
    };
    for (const Form& f : forms) {
        SCOPED_TRACE(f.lang);
        const std::string& m = man->in(f.lang);
        size_t at = m.find(f.from);
        ASSERT_NE(at, std::string::npos);
        std::string want = f.capital + m.substr(at + std::string(f.from).size());
        for (const auto& [his, hers] : f.swaps) {
            size_t w = want.find(his);
            ASSERT_NE(w, std::string::npos) << his;
            EXPECT_EQ(want.find(his, w + 1), std::string::npos) << his << " once";
            want.replace(w, his.size(), hers);
        }
        EXPECT_EQ(woman->in(f.lang), want);
    }
    for (const PageBlock* b : {man, woman}) {
        const std::string& en = b->in("en");
        for (const char* turkish : {"ğ", "ı", "ü", "ş", "ö", "ç", "â", "î", "û"})
            EXPECT_EQ(en.find(turkish), std::string::npos) << turkish << " in " << en;
        // Inside a sentence the article and the name of Allah run on from the word before.
        for (size_t sp = en.find(' '); sp != std::string::npos; sp = en.find(' ', sp + 1)) {
            if (sp > 0 && en[sp - 1] == '.') continue;
            const std::string word = en.substr(sp + 1, en.find(' ', sp + 1) - sp - 1);
            for (const char* split : {"Allāh", "al-", "ar-", "wai", "fai"}) EXPECT_NE(word.rfind(split, 0), 0u) << word;
        }
    }
}

}  // namespace
}  // namespace pz::test
