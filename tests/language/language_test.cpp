// The switch on small scenes: pairs in list order over every text loaded before the first
// frame, hidden ones included, exact comparison, "Turkcesi" or English.
#include <gtest/gtest.h>

#include <fstream>

#include "language/language.h"
#include "platform/render/world_text.h"
#include "platform/ui/input_field.h"
#include "platform/ui/text.h"
#include "platform/ui/text_page.h"
#include "tests/support/harness.h"
#include "world/level_props.h"

using namespace pz;
using namespace pz::test;

namespace {

struct Scene {
    Harness h;
    Language* lang = nullptr;
    std::vector<Text*> texts;

    // One text per string; the ones marked hidden sit under an inactive panel.
    Scene(std::vector<std::string> strings, std::vector<SahnedekiCevirici> pairs, std::vector<bool> hidden = {}) {
        Engine& e = h.engine();
        Entity& panel = e.createEntity("Panel");
        panel.setActive(false);
        for (size_t i = 0; i < strings.size(); ++i) {
            Entity& t = e.createEntity("T" + std::to_string(i));
            if (i < hidden.size() && hidden[i]) t.setParent(&panel);
            Text& text = t.addComponent<Text>();
            text.text = strings[i];
            texts.push_back(&text);
        }
        lang = &e.createEntity("Dil").addComponent<Language>();
        lang->Ceviriler = std::move(pairs);
        h.frames(1);
    }
    std::vector<std::string> shown() const {
        std::vector<std::string> out;
        for (Text* t : texts) out.push_back(t->text);
        return out;
    }
};

const std::vector<SahnedekiCevirici> kPairs = {{"Oyna", "Play"}, {"Market", "Shop"}, {"Geri", "Back"}};

TEST(Language, SwitchesEveryListedTextHiddenOnesIncludedAndBack) {
    Scene s({"Oyna", "Market", "12", "Geri", "oyna"}, kPairs, {false, false, false, true, false});
    ASSERT_EQ(s.lang->SahnelerdekiTextler.size(), 5u);
    s.lang->DilDegistir("Ingilizcesi");
    // Exact comparison: "oyna" is no "Oyna"; numbers are in no pair.
    EXPECT_EQ(s.shown(), (std::vector<std::string>{"Play", "Shop", "12", "Back", "oyna"}));
    s.lang->DilDegistir("Ingilizcesi");  // already English: nothing moves
    EXPECT_EQ(s.shown(), (std::vector<std::string>{"Play", "Shop", "12", "Back", "oyna"}));
    s.lang->DilDegistir("Turkcesi");
    EXPECT_EQ(s.shown(), (std::vector<std::string>{"Oyna", "Market", "12", "Geri", "oyna"}));
    s.lang->DilDegistir("Turkcesi");
    EXPECT_EQ(s.shown(), (std::vector<std::string>{"Oyna", "Market", "12", "Geri", "oyna"}));
}

TEST(Language, AnyNameButTurkcesiSelectsEnglish) {
    for (const char* name : {"", "Ingilizcesi", "English", "turkcesi", "Turkcesi "}) {
        SCOPED_TRACE(name);
        Scene s({"Oyna"}, kPairs);
        s.lang->Cevir(name);
        EXPECT_EQ(s.texts[0]->text, "Play");
    }
}

TEST(Language, LaterPairsSeeWhatEarlierPairsWrote) {
    // Pairs run one after another: "A" becomes "B" by the first, and "B" is the second's
    // Turkish, so the text ends as that pair's English.
    Scene s({"A"}, {{"A", "B"}, {"B", "C"}});
    s.lang->Cevir("Ingilizcesi");
    EXPECT_EQ(s.texts[0]->text, "C");
    s.lang->Cevir("Turkcesi");
    EXPECT_EQ(s.texts[0]->text, "B");  // "C" matches only the second pair
}

TEST(Language, ATextListedTwiceEndsAsListedOnceAndLaterTextsAreSwitchedToo) {
    Scene s({"Oyna", "Geri"}, kPairs);
    s.lang->SahnelerdekiTextler.emplace_back(s.texts[0]);
    Text& late = s.h.engine().createEntity("Late").addComponent<Text>();
    late.text = "Oyna";
    s.h.frames(1);
    s.lang->Cevir("Ingilizcesi");
    EXPECT_EQ(s.shown(), (std::vector<std::string>{"Play", "Back"}));
    EXPECT_EQ(late.text, "Play");
    s.lang->Cevir("Turkcesi");
    EXPECT_EQ(s.shown(), (std::vector<std::string>{"Oyna", "Geri"}));
    EXPECT_EQ(late.text, "Oyna");
}

TEST(Language, TablesFollowTheScenesPairsAndNumberedRowsGiveOnePairANumber) {
    const std::string path = "language_fixture.json";  // under the assets folder, which is the build's here
    std::ofstream(std::string(PZ_BINARY_DIR) + "/" + path) << R"({"version": 1, "texts": {
        "play": {"tr": "Oyna", "en": "Play now"},
        "level": {"tr": "Bölüm {n}", "en": "Level {n}"},
        "coins": {"tr": "Para: {0}", "en": "Coins: {0}"},
        "back": {"tr": "Geri", "en": "Back"}}})";
    CeviriTablosu::registerLoader();
    Harness h;
    const std::string assets = Assets::root();
    Assets::setRoot(PZ_BINARY_DIR);
    Language& l = h.engine().createEntity("Dil").addComponent<Language>();
    l.Ceviriler = {{"Oyna", "Play"}};
    l.tablolar = {Assets::get<CeviriTablosu>(path)};
    h.frames(1);
    ASSERT_EQ(l.Ceviriler.size(), 1u + 1u + 100u + 1u);  // "{0}" is no exact string
    EXPECT_EQ(l.Ceviriler[0].Ingilizcesi, "Play");       // the scene's own pair is searched first
    EXPECT_EQ(l.Ceviriler[1].Ingilizcesi, "Play now");
    EXPECT_EQ(l.Ceviriler[2 + 21].Turkcesi, "Bölüm 21");
    EXPECT_EQ(l.Ceviriler[2 + 21].Ingilizcesi, "Level 21");
    EXPECT_EQ(l.Ceviriler.back().Turkcesi, "Geri");

    std::ofstream(std::string(PZ_BINARY_DIR) + "/" + path + ".bad")
        << R"({"version": 1, "texts": {"play": {"tr": "Oyna"}}})";
    try {
        Assets::get<CeviriTablosu>(path + ".bad");
        ADD_FAILURE() << "a row without English loaded";
    } catch (const std::exception& e) {
        EXPECT_NE(std::string(e.what()).find("\"play\" needs \"tr\" and \"en\""), std::string::npos) << e.what();
    }
    Assets::setRoot(assets);
}

TEST(Language, LongPagesTakeTheChosenLanguage) {
    Harness h;
    TextPage& page = h.engine().createEntity("Sayfa").addComponent<TextPage>();
    Language& l = h.engine().createEntity("Dil").addComponent<Language>();
    h.frames(1);
    l.DilDegistir("Ingilizcesi");
    EXPECT_EQ(page.language, "en");
    l.DilDegistir("Turkcesi");
    EXPECT_EQ(page.language, "tr");
}

// The level's signs switch by the same pairs: the message they show next and the one up now,
// and only a text that is one side of a pair; a sign without a text of its own is passed over.
TEST(Language, SignsSwitchTheirMessageAndTheTextUpNow) {
    Harness h;
    Engine& e = h.engine();
    auto sign = [&](const std::string& name, const std::string& message, bool hasText) {
        Entity& s = e.createEntity(name);
        TutorialGosterim& t = s.addComponent<TutorialGosterim>();
        t.AllahYaziText = message;
        if (hasText) t.myText = &e.createEntity(name + "Text").addComponent<WorldText>();
        return &t;
    };
    TutorialGosterim* showing = sign("Showing", "Oyna", true);
    TutorialGosterim* other = sign("Other", "Geri", true);
    TutorialGosterim* bare = sign("Bare", "Market", false);
    Language& lang = e.createEntity("Dil").addComponent<Language>();
    lang.Ceviriler = kPairs;
    h.frames(1);
    showing->myText->text = "Oyna";   // up now, as the hero stands by it
    other->myText->text = "Merhaba";  // in no pair
    lang.DilDegistir("Ingilizcesi");
    EXPECT_EQ(showing->AllahYaziText, "Play");
    EXPECT_EQ(showing->myText->text, "Play");
    EXPECT_EQ(other->AllahYaziText, "Back");
    EXPECT_EQ(other->myText->text, "Merhaba");
    EXPECT_EQ(bare->AllahYaziText, "Shop");
    lang.DilDegistir("Turkcesi");
    EXPECT_EQ(showing->myText->text, "Oyna");
    EXPECT_EQ(bare->AllahYaziText, "Market");
}

}  // namespace

TEST(Language, WordsThatShowUpAfterAnEnglishSwitchAreEnglishByTheFramesEnd) {
    Scene s({"Oyna"}, kPairs);
    s.lang->DilDegistir("Ingilizcesi");
    Engine& e = s.h.engine();
    // A spawned label, a word a component writes later, a world sign and a placeholder.
    Text& spawned = e.createEntity("Spawned").addComponent<Text>();
    spawned.text = "Market";
    WorldText& sign = e.createEntity("Sign").addComponent<WorldText>();
    sign.text = "Geri";
    InputField& field = e.createEntity("Field").addComponent<InputField>();
    field.placeholderText = "Oyna";
    s.h.frames(1);
    s.texts[0]->text = "Geri";
    s.h.frames(1);
    EXPECT_EQ(spawned.text, "Shop");
    EXPECT_EQ(sign.text, "Back");
    EXPECT_EQ(field.placeholderText, "Play");
    EXPECT_EQ(s.texts[0]->text, "Back");
    // Back to Turkish: all of them, and nothing is caught up while Turkish is chosen.
    s.lang->DilDegistir("Turkcesi");
    EXPECT_EQ(sign.text, "Geri");
    EXPECT_EQ(field.placeholderText, "Oyna");
    spawned.text = "Play";
    s.h.frames(1);
    EXPECT_EQ(spawned.text, "Play");
}
