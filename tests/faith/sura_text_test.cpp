// The suras on the guide's pages: the Arabic exactly as extracted from the package, every
// verse with its reading and meaning, and the offline checksum check catching an edit.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>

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

// Whole verses as the page reads them, checked word for word against the Arabic.
TEST_F(Suras, WholeVersesReadAsTheyAreSaid) {
    const std::pair<const char*, const char*> cases[] = {
        {"1:1", "Bismillāhir-raḥmānir-raḥīm."},
        {"1:2", "Al-ḥamdu lillāhi rabbil-'ālamīn."},
        {"1:3", "Ar-raḥmānir-raḥīm."},
        {"1:4", "Māliki yawmid-dīn."},
        {"1:5", "Iyyāka na'budu wa iyyāka nasta'īn."},
        {"1:6", "Ihdinaṣ-ṣirāṭal-mustaqīm."},
        {"1:7", "Ṣirāṭal-ladhīna an'amta 'alayhim ghayril-maghḍūbi 'alayhim walaḍ-ḍāllīn."},
        {"112:1", "Qul huwallāhu aḥad."},
        {"112:2", "Allāhuṣ-ṣamad."},
        {"112:3", "Lam yalid walam yūlad."},
        {"112:4", "Walam yakul-lahū kufuwan aḥad."},
        {"108:2", "Faṣalli lirabbika wanḥar."},
    };
    const SureKitabi* book = h.get<SureMetinleri>("Hoca").kitap;
    ASSERT_NE(book, nullptr);
    std::map<std::string, std::string> shown;
    for (const auto& [no, sura] : book->sureler)
        for (const SureAyet& a : sura.ayetler) shown[std::to_string(no) + ":" + std::to_string(a.ayet)] = a.okunusEn;
    std::vector<std::string> onPage;
    for (const PageBlock& b : h.get<TextPage>("Canvas/SurePanel/Sayfa").blocks())
        if (b.kind == PageBlock::Step) onPage.push_back(b.in("en"));
    for (auto [verse, reading] : cases) {
        EXPECT_EQ(shown[verse], reading) << verse;
        EXPECT_NE(std::find(onPage.begin(), onPage.end(), reading), onPage.end()) << verse << " is on the page";
    }
    // The besmele before each sura but al-Fâtiha is read as al-Fâtiha's first verse.
    const auto& blocks = h.get<TextPage>("Canvas/SurePanel/Sayfa").blocks();
    int besmeles = 0;
    for (size_t i = 0; i + 1 < blocks.size(); ++i) {
        if (blocks[i].kind != PageBlock::Arabic || blocks[i + 1].kind != PageBlock::Para) continue;
        ++besmeles;
        EXPECT_EQ(blocks[i + 1].in("en"), "Bismillāhir-raḥmānir-raḥīm.");
        EXPECT_EQ(blocks[i + 1].in("tr"), "Bismillâhirrahmânirrahîm.");
    }
    EXPECT_EQ(besmeles, 10);
}

// The Arabic's letters, counted as the reading scheme writes them: ع and a hamza that does not
// open its word (after a one-letter prefix, yā or the article) are apostrophes, ذ is "dh", ث
// "th", ش "sh", خ "kh", غ "gh", a doubled letter counts twice, and each pause mark is a comma.
// So "allathee" (ذ as ث), "makool" (the hamza dropped) and "biashabi" (ص and ح as ش) fail.
struct Letters {
    int apostrophes = 0, dh = 0, th = 0, sh = 0, kh = 0, gh = 0, pauses = 0;
    bool operator==(const Letters&) const = default;
};

std::u32string decode(const std::string& s) {
    std::u32string out;
    for (size_t i = 0; i < s.size();) {
        unsigned char c = s[i];
        int n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        char32_t cp = n == 1 ? c : c & (0x7F >> n);
        for (int k = 1; k < n; ++k) cp = (cp << 6) | (s[i + k] & 0x3F);
        out += cp;
        i += n;
    }
    return out;
}

Letters inArabic(const std::string& arabic) {
    const std::u32string hamza = U"\u0621\u0623\u0625\u0624\u0626\u0654\u0655";
    const std::u32string prefixes[] = {U"", U"و", U"ف", U"ب", U"ل", U"ك", U"يا"};
    auto marks = [](char32_t c) { return (c >= 0x64B && c <= 0x65F) || (c >= 0x6D6 && c <= 0x6ED) || c == 0x640; };
    Letters n;
    std::u32string bare;  // the word's letters so far
    const std::u32string a = decode(arabic);
    for (size_t i = 0; i < a.size(); ++i) {
        char32_t c = a[i];
        if (c == U' ') {
            bare.clear();
            continue;
        }
        if (c >= 0x6D6 && c <= 0x6DB) ++n.pauses;
        if (c == 0x670) {  // the small alif is a letter
            bare += U'ا';
            continue;
        }
        if (marks(c) && hamza.find(c) == std::u32string::npos) continue;
        bool doubled = (i + 1 < a.size() && a[i + 1] == 0x651) || (i + 2 < a.size() && a[i + 2] == 0x651);
        int times = doubled ? 2 : 1;
        if (c == U'ع') n.apostrophes += times;
        if (c == U'ذ') n.dh += times;
        if (c == U'ث') n.th += times;
        if (c == U'ش') n.sh += times;
        if (c == U'خ') n.kh += times;
        if (c == U'غ') n.gh += times;
        if (hamza.find(c) != std::u32string::npos) {
            bool opens = false;
            for (const std::u32string& p : prefixes)
                for (const std::u32string& art : {std::u32string(), std::u32string(U"ٱل"), std::u32string(U"ال")})
                    opens = opens || bare == p + art;
            if (!opens) n.apostrophes += times;
        }
        bare += c;
    }
    return n;
}

size_t count(const std::string& s, const std::string& what) {
    size_t n = 0;
    for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + what.size())) ++n;
    return n;
}

TEST_F(Suras, EveryVersesEnglishReadingFollowsItsArabicLetterByLetter) {
    json v = readJson(std::string(PZ_ASSETS_DIR) + "/text/faith/suras.json");
    json m = readJson(std::string(PZ_ASSETS_DIR) + "/text/faith/sura_meanings.json");
    std::vector<std::string> want;
    int checked = 0;
    for (const json& s : v["suras"]) {
        const std::string sura = std::to_string(s["chapter"].get<int>());
        for (const json& a : s["verses"]) {
            const std::string no = std::to_string(a["verse"].get<int>());
            const std::string r = m["suras"][sura]["verses"][no]["reading"];
            SCOPED_TRACE(sura + ":" + no + " " + r);
            if (sura != "2") want.push_back(r);
            ++checked;
            Letters inReading{int(count(r, "'")),  int(count(r, "dh")), int(count(r, "th")), int(count(r, "sh")),
                              int(count(r, "kh")), int(count(r, "gh")), int(count(r, ","))};
            EXPECT_EQ(inReading, inArabic(a["arabic"]));
            // Inside a verse the article and the name of Allah run on from the word before.
            std::vector<std::string> words;
            for (size_t at = 0, sp; at < r.size(); at = sp + 1) {
                sp = r.find(' ', at);
                if (sp == std::string::npos) sp = r.size();
                words.push_back(r.substr(at, sp - at));
            }
            for (size_t w = 1; w < words.size(); ++w) {
                const std::string& word = words[w];
                EXPECT_NE(word.rfind("Allāh", 0), 0u) << word;
                EXPECT_NE(word.rfind("Allah", 0), 0u) << word;
                // "al-", or the article's a with the sun letter it sounds as: "ar-r", "ash-sh", "aṣ-ṣ".
                size_t dash = word.find('-');
                bool article = word.rfind("al-", 0) == 0 ||
                               (word[0] == 'a' && dash != std::string::npos && dash >= 2 && dash <= 4 &&
                                word.compare(dash + 1, dash - 1, word, 1, dash - 1) == 0);
                EXPECT_FALSE(article) << word;
                for (const char* run : {"wai", "fai", "bii", "lii"}) EXPECT_NE(word.rfind(run, 0), 0u) << word;
            }
            EXPECT_EQ(r.find("AA"), std::string::npos);
        }
    }
    EXPECT_EQ(checked, 56);
    std::vector<std::string> shown;
    for (const PageBlock& b : h.get<TextPage>("Canvas/SurePanel/Sayfa").blocks())
        if (b.kind == PageBlock::Step) shown.push_back(b.in("en"));
    EXPECT_EQ(shown, want) << "the page shows the readings of the meanings file";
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
