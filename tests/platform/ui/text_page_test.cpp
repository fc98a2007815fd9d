// Long UI pages: word wrapping, and the page files' checks.
#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/render/utf8.h"
#include "platform/ui/text_layout.h"
#include "platform/ui/text_page.h"
#include "platform/ui/text_pages.h"

namespace pz {
namespace {

// Ten units a code point: widths are easy to reason about.
float tenEach(std::string_view s) { return 10.f * float(utf8::decode(s).size()); }

TEST(WrapLines, BreaksAtSpacesKeepsParagraphsAndCutsOnlyWordsTooLongForALine) {
    struct Case {
        const char* text;
        float width;
        std::vector<std::string> lines;
    } cases[] = {
        {"aa bb cc", 50, {"aa bb", "cc"}},
        {"aa bb cc", 80, {"aa bb cc"}},
        {"aa\n\nbb", 100, {"aa", "", "bb"}},
        {"  a   b ", 100, {"a b"}},
        {"abcdefghij k", 40, {"abcd", "efgh", "ij k"}},
        {"çğış öü", 30, {"çğı", "ş", "öü"}},  // Turkish letters are cut between letters, never inside one
        {"", 50, {""}},
        // a long word breaks after its hyphens first, then between letters
        {"a bismil-rahmani-rahim", 90, {"a", "bismil-", "rahmani-", "rahim"}},
        {"ab-cd-ef", 70, {"ab-cd-", "ef"}},
        {"abcdefghij-k", 40, {"abcd", "efgh", "ij-k"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<std::string> got = ui::wrapLines(c.text, c.width, tenEach);
        EXPECT_EQ(got, c.lines);
        for (const std::string& l : got) EXPECT_LE(tenEach(l), c.width);
    }
}

TEST(TextPages, AWellFormedFileGivesItsBlocksInEveryLanguage) {
    auto p = TextPages::parse(R"({"version": 1, "languages": ["tr", "en"], "pages": {"A": [
        {"kind": "heading", "tr": "Başlık", "en": "Heading"},
        {"kind": "step", "tr": "Bir", "en": "One"},
        {"kind": "arabic", "ar": "اسم"},
        {"kind": "slot", "slot": "sure:1"}]}})",
                              "t.json");
    const auto* a = p->page("A");
    ASSERT_NE(a, nullptr);
    ASSERT_EQ(a->size(), 4u);
    EXPECT_EQ((*a)[0].kind, PageBlock::Heading);
    EXPECT_EQ((*a)[1].in("en"), "One");
    EXPECT_EQ((*a)[2].in("en"), "اسم") << "an Arabic line is the same in every language";
    EXPECT_EQ((*a)[3].slot, "sure:1");
    EXPECT_EQ(p->page("B"), nullptr);
}

TEST(TextPages, ABrokenFileNamesTheFilePageBlockAndKey) {
    auto page = [](const std::string& block) {
        return R"({"version": 1, "languages": ["tr", "en"], "pages": {"Abdest": [{"kind": "para", "tr": "a", "en": "b"}, )" +
               block + "]}}";
    };
    struct Case {
        std::string doc, message;
    } cases[] = {
        {"{", "t.json: not JSON"},
        {R"({"version": 2, "languages": ["tr"], "pages": {}})", "t.json: \"version\" must be 1"},
        {R"({"version": 1, "pages": {}})", "t.json: \"languages\" must list"},
        {page(R"({"kind": "para", "tr": "yalnız Türkçe"})"), "t.json, page \"Abdest\", block 2: no \"en\""},
        {page(R"({"kind": "poem", "tr": "a", "en": "b"})"), "t.json, page \"Abdest\", block 2: unknown kind \"poem\""},
        {page(R"({"kind": "para", "tr": "a", "en": "b", "fr": "c"})"), "block 2: unknown key \"fr\""},
        {page(R"({"kind": "step", "tr": "", "en": "b"})"), "block 2: \"tr\" must be a non-empty string"},
        {page(R"({"kind": "arabic", "tr": "a"})"), "block 2: no \"ar\""},
        {page(R"({"kind": "image", "sprite": "sprites/none.png", "height": 10})"), "block 2: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.doc);
        try {
            TextPages::parse(c.doc, "t.json");
            ADD_FAILURE() << "accepted";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

// The slots of a page fill in one pass, each where it stands, and a page never holds more than
// kMaxPageBlocks: a file past it is refused, slots that would take it past are left out.
TEST(TextPages, SlotsFillInPlaceUpToThePageCap) {
    auto slots = [](size_t n) {
        std::string s = R"({"version": 1, "languages": ["tr"], "pages": {"A": [{"kind": "heading", "tr": "Baş"})";
        for (size_t i = 0; i < n; ++i) s += R"(, {"kind": "slot", "slot": ")" + std::to_string(i % 3) + "\"}";
        return s + "]}}";
    };
    try {
        TextPages::parse(slots(kMaxPageBlocks), "sayfalar.json");
        ADD_FAILURE() << "a page past the cap was read";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("sayfalar.json: page \"A\" has 2001 blocks, more than the 2000"),
                  std::string::npos)
            << e.what();
    }
    Engine engine;
    auto file = TextPages::parse(slots(kMaxPageBlocks - 1), "sayfalar.json");
    TextPage& page = engine.createEntity("Sayfa").addComponent<TextPage>();
    page.pages = file.get();
    page.page = "A";
    // Slot "0" gets one block, "1" two, "2" is another caller's.
    page.fillSlots([](const std::string& slot) -> std::optional<std::vector<PageBlock>> {
        if (slot == "2") return std::nullopt;
        PageBlock b;
        b.text["tr"] = "dolu " + slot;
        return std::vector<PageBlock>(slot == "0" ? 1 : 2, b);
    });
    const std::vector<PageBlock>& blocks = page.blocks();
    EXPECT_EQ(blocks.size(), kMaxPageBlocks);
    ASSERT_GE(blocks.size(), 5u);
    EXPECT_EQ(blocks[0].kind, PageBlock::Heading);
    EXPECT_EQ(blocks[1].in("tr"), "dolu 0");
    EXPECT_EQ(blocks[2].in("tr"), "dolu 1");
    EXPECT_EQ(blocks[3].in("tr"), "dolu 1");
    EXPECT_EQ(blocks[4].slot, "2") << "a slot the caller does not fill stays where it was";
    EXPECT_TRUE(Log::contains("slots left out, past the 2000 blocks a page holds"));

    // Content that brings the page exactly to the cap goes in; fillSlot fills the first slot of
    // its name only, and says when there is none.
    Log::clear();
    auto small = TextPages::parse(R"({"version": 1, "languages": ["tr"], "pages": {
        "B": [{"kind": "heading", "tr": "Baş"}, {"kind": "slot", "slot": "x"}],
        "C": [{"kind": "slot", "slot": "y"}, {"kind": "slot", "slot": "y"}]}})",
                                  "sayfalar.json");
    TextPage& exact = engine.createEntity("Tam").addComponent<TextPage>();
    exact.pages = small.get();
    exact.page = "B";
    exact.fillSlot("x", std::vector<PageBlock>(kMaxPageBlocks - 1));
    EXPECT_EQ(exact.blocks().size(), kMaxPageBlocks);
    EXPECT_FALSE(Log::contains("left out")) << "nothing was";
    TextPage& twice = engine.createEntity("Iki").addComponent<TextPage>();
    twice.pages = small.get();
    twice.page = "C";
    PageBlock one;
    one.text["tr"] = "bir";
    twice.fillSlot("y", {one});
    ASSERT_EQ(twice.blocks().size(), 2u);
    EXPECT_EQ(twice.blocks()[0].in("tr"), "bir");
    EXPECT_EQ(twice.blocks()[1].slot, "y") << "the second \"y\" is another fill's";
    EXPECT_FALSE(Log::contains("no slot"));
    twice.fillSlot("z", {one});
    EXPECT_TRUE(Log::contains("no slot \"z\" on page \"C\""));
}

}  // namespace
}  // namespace pz
