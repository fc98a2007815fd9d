// The suras on the guide's pages: the Arabic exactly as extracted from the package, every
// verse with its reading and meaning, and the offline checksum check catching an edit.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "faith/readable_transliteration.h"
#include "faith/sure_metinleri.h"
#include "platform/scene/assets.h"
#include "platform/ui/text_page.h"
#include "tests/faith/faith_fixture.h"

namespace pz::test {
namespace {

using json = nlohmann::json;

json readJson(const std::string& path) { return json::parse(std::ifstream(path)); }

struct Suras : FaithScene {
    void SetUp() override {
        h.loadScene("NamazHocasi");
        h.frames(1);
    }
    std::vector<std::string> arabicOn(const std::string& panel) {
        std::vector<std::string> out;
        for (const PageBlock& b : h.get<TextPage>("Canvas/" + panel + "/Sayfa").blocks())
            if (b.kind == PageBlock::Arabic) out.push_back(b.in("ar"));
        return out;
    }
};

TEST_F(Suras, ThePagesShowTheExtractedArabicVerbatimWithEveryVerseReadAndExplained) {
    json v = readJson(std::string(PZ_ASSETS_DIR) + "/text/faith/suras.json");
    std::string besmele = v["suras"][0]["verses"][0]["arabic"];
    std::vector<std::string> want, kursi;
    for (const json& s : v["suras"]) {
        int no = s["chapter"];
        if (no == 2) {
            for (const json& a : s["verses"]) kursi.push_back(a["arabic"]);
            continue;
        }
        if (no != 1) want.push_back(besmele);
        for (const json& a : s["verses"]) want.push_back(a["arabic"]);
    }
    EXPECT_EQ(arabicOn("SurePanel"), want);
    EXPECT_EQ(arabicOn("TesbihatPanel"), kursi);
    EXPECT_FALSE(h.logged("SureMetinleri")) << "every sura slot was filled";

    // Each verse is followed by its numbered reading and its meaning, in both languages.
    const auto& blocks = h.get<TextPage>("Canvas/SurePanel/Sayfa").blocks();
    int verses = 0;
    for (size_t i = 0; i + 2 < blocks.size(); ++i) {
        if (blocks[i].kind != PageBlock::Arabic || blocks[i + 1].kind != PageBlock::Step) continue;
        ++verses;
        for (const PageBlock* b : {&blocks[i + 1], &blocks[i + 2]})
            for (const char* lang : {"tr", "en"}) EXPECT_FALSE(b->in(lang).empty());
        EXPECT_EQ(blocks[i + 2].kind, PageBlock::Note);
    }
    EXPECT_EQ(verses, int(want.size()) - 10) << "all but the ten besmele lines are verses";
}

// Verses of the data set as tanzil spells them, and as the page reads them.
TEST(EnglishReading, TheDataSetsTransliterationIsRespelledByItsRules) {
    const std::pair<const char*, const char*> cases[] = {
        // the article before a sun letter, with a capital, before a digraph; the pause
        {"Bismi Allahi alrrahmani alrraheemi", "Bismi Allahi ar-rahmani ar-raheem"},
        {"Alrrahmani alrraheemi", "Ar-rahmani ar-raheem"},
        {"Eelafihim rihlata alshshitai waalssayfi", "Eelafihim rihlata ash-shitai was-sayf"},
        // the ayn, single and doubled; the article before a moon letter and before the ayn
        {"Iyyaka naAAbudu waiyyaka nastaAAeenu", "Iyyaka na'budu waiyyaka nasta'een"},
        {"Fathalika allathee yaduAAAAu alyateema", "Fathalika allathee yadu''u al-yateem"},
        {"Alhamdu lillahi rabbi alAAalameena", "Al-hamdu lillahi rabbi al-'alameen"},
        // words that only look like the article: before a vowel, before a second l
        {"Alam tara kayfa faAAala rabbuka biashabi alfeeli", "Alam tara kayfa fa'ala rabbuka biashabi al-feel"},
        {"Inna shaniaka huwa alabtaru", "Inna shaniaka huwa alabtar"},
        // wa, bi and li with the article
        {"Itha jaa nasru Allahi waalfathu", "Itha jaa nasru Allahi wal-fath"},
        {"Araayta allathee yukaththibu bialddeeni", "Araayta allathee yukaththibu bid-deen"},
        {"Fawaylun lilmusalleena", "Fawaylun lil-musalleen"},
        // the pause on tanwin and on a closed syllable
        {"Qul huwa Allahu ahadun", "Qul huwa Allahu ahad"},
        {"Waraayta alnnasa yadkhuloona fee deeni Allahi afwajan",
         "Waraayta an-nasa yadkhuloona fee deeni Allahi afwaja"},
        {"Wala ana AAabidun ma AAabadtum", "Wala ana 'abidun ma 'abadtum"},
        {"Fasalli lirabbika wainhar", "Fasalli lirabbika wainhar"},
    };
    for (auto [tanzil, shown] : cases) EXPECT_EQ(readableTransliteration(tanzil), shown) << tanzil;
}

TEST_F(Suras, TheEnglishReadingsAreTheRespelledTransliterationsOfEveryVerse) {
    json v = readJson(std::string(PZ_ASSETS_DIR) + "/text/faith/suras.json");
    std::vector<std::string> want;
    for (const json& s : v["suras"]) {
        if (s["chapter"] == 2) continue;
        for (const json& a : s["verses"])
            want.push_back(readableTransliteration(a["transliteration"].get<std::string>()));
    }
    std::vector<std::string> shown;
    for (const PageBlock& b : h.get<TextPage>("Canvas/SurePanel/Sayfa").blocks())
        if (b.kind == PageBlock::Step) shown.push_back(b.in("en"));
    EXPECT_EQ(shown, want);
    for (const std::string& r : shown) {
        EXPECT_EQ(r.find("AA"), std::string::npos) << r;
        for (const char* doubled : {"alrr", "aldd", "alss", "alnn", "alshsh", "altt", "alzz", "althth"})
            EXPECT_EQ(r.find(doubled), std::string::npos) << r;
    }
}

TEST(SuraBook, AMissingMeaningNamesTheFileAndTheVerse) {
    TempDir tmp;
    std::filesystem::create_directories(tmp.path + "/text/faith");
    json m = readJson(std::string(PZ_ASSETS_DIR) + "/text/faith/sura_meanings.json");
    m["suras"]["112"]["verses"].erase("3");
    std::ofstream(tmp.path + "/text/faith/sura_meanings.json") << m.dump();
    std::filesystem::copy_file(std::string(PZ_ASSETS_DIR) + "/text/faith/suras.json",
                               tmp.path + "/text/faith/suras.json");
    std::string old = Assets::root();
    Assets::setRoot(tmp.path);
    try {
        SureKitabi::yukle("text/faith/sura_meanings.json");
        ADD_FAILURE() << "loaded a book with a verse missing";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "text/faith/sura_meanings.json, sura 112, verse 3: missing");
    }
    Assets::setRoot(old);
}

// Each field of both files is checked; the refusal names the file and the entry. A sura without
// "verses" once read freed memory.
TEST(SuraBook, BrokenEntriesNameTheFileAndTheEntry) {
    struct Case {
        const char* name;
        std::function<void(json& verses, json& meanings)> breakIt;
        const char* says;
    };
    const Case cases[] = {
        {"a sura without verses", [](json& v, json&) { v["suras"][1].erase("verses"); },
         "text/faith/suras.json, sura 105: no \"verses\""},
        {"verses of the wrong type", [](json& v, json&) { v["suras"][1]["verses"] = "yok"; },
         "text/faith/suras.json, sura 105: \"verses\" must be a list"},
        {"a verse number past any int", [](json& v, json&) { v["suras"][1]["verses"][0]["verse"] = 1e308; },
         "text/faith/suras.json, sura 105, verse entry 1: \"verse\" must be a whole number"},
        {"a verse number out of range", [](json& v, json&) { v["suras"][1]["verses"][0]["verse"] = 0; },
         "\"verse\" is 0; it must be from 1 to 286"},
        {"a chapter of the wrong type", [](json& v, json&) { v["suras"][1]["chapter"] = "112"; },
         "text/faith/suras.json, sura entry 2: \"chapter\" must be a whole number"},
        {"a sura entry that is not an object", [](json& v, json&) { v["suras"][1] = 5; },
         "text/faith/suras.json, sura entry 2: expected an object"},
        {"Arabic text of the wrong type", [](json& v, json&) { v["suras"][1]["verses"][0]["arabic"] = 7; },
         "text/faith/suras.json, verse 105:1: \"arabic\" must be a non-empty string"},
        {"suras of the wrong type", [](json& v, json&) { v["suras"] = json::object(); }, "\"suras\" must be a list"},
        {"a verse nested 2,000 deep",
         [](json& v, json&) {
             json deep = 1;
             for (int i = 0; i < 2000; ++i) deep = json::array({std::move(deep)});
             v["suras"][1]["verses"][0]["verse"] = std::move(deep);
         },
         "text/faith/suras.json: nested"},
        {"meanings' suras of the wrong type", [](json&, json& m) { m["suras"] = json::array(); },
         "text/faith/sura_meanings.json: \"suras\" must be an object"},
        {"a meaning's verses of the wrong type", [](json&, json& m) { m["suras"]["112"]["verses"] = 1; },
         "text/faith/sura_meanings.json, sura 112: \"verses\" must be an object"},
        {"a meaning of the wrong type", [](json&, json& m) { m["suras"]["112"]["verses"]["1"]["tr"] = json::array(); },
         "text/faith/sura_meanings.json, sura 112, verse 1: \"tr\" must be a non-empty string"},
        {"a besmele of the wrong type", [](json&, json& m) { m["besmele"] = "x"; },
         "text/faith/sura_meanings.json: \"besmele\" must be an object"},
    };
    const json verses = readJson(std::string(PZ_ASSETS_DIR) + "/text/faith/suras.json");
    const json meanings = readJson(std::string(PZ_ASSETS_DIR) + "/text/faith/sura_meanings.json");
    ASSERT_EQ(verses["suras"][1]["chapter"], 105);
    const std::string old = Assets::root();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir tmp;
        std::filesystem::create_directories(tmp.path + "/text/faith");
        json v = verses, m = meanings;
        c.breakIt(v, m);
        std::ofstream(tmp.path + "/text/faith/suras.json") << v.dump();
        std::ofstream(tmp.path + "/text/faith/sura_meanings.json") << m.dump();
        Assets::setRoot(tmp.path);
        try {
            SureKitabi::yukle("text/faith/sura_meanings.json");
            ADD_FAILURE() << "loaded";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        }
    }
    Assets::setRoot(old);
}

std::pair<int, std::string> verify(const std::string& dir) {
    std::string cmd = "python3 " PZ_SOURCE_DIR "/scripts/extract_suras.py --verify --text-dir " + dir + " 2>&1";
    std::string out;
    FILE* p = popen(cmd.c_str(), "r");
    char buf[512];
    while (p && fgets(buf, sizeof buf, p)) out += buf;
    int st = p ? pclose(p) : -1;
    return {WIFEXITED(st) ? WEXITSTATUS(st) : -1, out};
}

TEST(VerseChecksums, AnEditedOrMissingVerseIsNamed) {
    TempDir tmp;
    std::string src = std::string(PZ_ASSETS_DIR) + "/text/faith/";
    std::filesystem::copy_file(src + "suras.sha256", tmp.path + "/suras.sha256");
    json v = readJson(src + "suras.json");
    EXPECT_EQ(verify(src.substr(0, src.size() - 1)).first, 0) << "the committed files agree";

    std::string& verse = v["suras"][8]["verses"][1]["arabic"].get_ref<std::string&>();  // 112:2
    verse.erase(verse.size() - 2);      // its last harakah gone (two bytes of UTF-8)
    v["suras"][10]["verses"].erase(5);  // 114:6
    std::ofstream(tmp.path + "/suras.json") << v.dump();
    auto [rc, out] = verify(tmp.path);
    EXPECT_EQ(rc, 1);
    EXPECT_NE(out.find("verse 112:2: its Arabic text does not match"), std::string::npos) << out;
    EXPECT_NE(out.find("verse 114:6: listed in suras.sha256 but missing"), std::string::npos) << out;
}

// The book's path (from a scene) and the verses' path (from the meanings file) stay inside the
// assets folder; a refusal names the meanings file at "verses" when it gave the path.
TEST(SuraBook, PathsOutOfTheAssetsAreRefusedNamingTheFileThatGaveThem) {
    TempDir tmp;
    std::filesystem::create_directories(tmp.path + "/text/faith");
    std::ofstream(tmp.path + "/text/faith/sura_meanings.json") << R"({"verses": "/etc/passwd"})";
    const std::string old = Assets::root();
    Assets::setRoot(tmp.path);
    const std::pair<const char*, const char*> cases[] = {
        {"../../../../etc/passwd", "path \"../../../../etc/passwd\" leads out of the assets folder"},
        {"text/faith/sura_meanings.json",
         "text/faith/sura_meanings.json: \"verses\": path \"/etc/passwd\" is absolute"},
    };
    for (auto [book, says] : cases) {
        SCOPED_TRACE(book);
        try {
            SureKitabi::yukle(book);
            ADD_FAILURE() << "loaded";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(says), std::string::npos) << e.what();
        }
    }
    Assets::setRoot(old);
}

}  // namespace
}  // namespace pz::test
