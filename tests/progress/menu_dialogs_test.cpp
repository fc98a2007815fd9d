// The main menu's dialogs are modal, and the desktop keys on the menus: Esc closes the open
// dialog or goes back, M switches the sound off and on, F11 asks for fullscreen.
#include <fstream>
#include <string>
#include <vector>

#include "core/notice.h"
#include "core/save_keys.h"
#include "language/language.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/app.h"
#include "platform/ui/text.h"
#include "tests/progress/screen_fixture.h"

using namespace pz;
using namespace pz::test;

namespace {

struct DialogCase {
    const char* opener;
    const char* dialog;
    friend void PrintTo(const DialogCase& c, std::ostream* os) { *os << c.dialog; }
};

const std::vector<std::string> kBottomRow = {"Canvas/BilgiBtn", "Canvas/EmegiGecenlerBtn", "Canvas/KayitBtn",
                                             "Canvas/SesBtn",   "Canvas/SilBtn",           "Canvas/CikisBtn"};
const std::vector<std::string> kDialogs = {"Canvas/InfoPanel", "Canvas/CreditsPanel", "Canvas/KullaniciKayitPanel",
                                           "Canvas/SesPanel", "Canvas/SilPanel"};

class MenuDialogs : public ScreenFixture, public ::testing::WithParamInterface<DialogCase> {};

TEST_P(MenuDialogs, AnOpenDialogTakesEveryPressBesideItAndEscClosesIt) {
    const DialogCase c = GetParam();
    h.loadScene("AnaMenu");
    h.frames(2);
    tap(c.opener);
    ASSERT_TRUE(shown(c.dialog));

    // Every menu button beside the dialog is out of reach.
    std::vector<std::string> behind = kBottomRow;
    behind.insert(behind.end(), {"Canvas/OynaBtn", "Canvas/LeaderBoardBtn"});
    Rect box = h.rt().ui().rectOf(h.at(c.dialog));
    int tried = 0;
    for (const std::string& b : behind) {
        SCOPED_TRACE(b);
        Rect r = h.rt().ui().rectOf(h.at(b));
        Vec2 mid{r.x + r.w / 2, r.y + r.h / 2};
        if (box.contains(mid)) continue;  // under the dialog itself
        ++tried;
        tapper.at = mid;
        h.frames(2);
        for (const std::string& d : kDialogs) EXPECT_EQ(shown(d), d == c.dialog) << d;
        EXPECT_EQ(active(), "AnaMenu");
        EXPECT_FALSE(App::quitRequested);
    }
    EXPECT_GE(tried, 2) << "buttons beside the dialog";

    key("escape");
    for (const std::string& d : kDialogs) EXPECT_FALSE(shown(d)) << d;
    EXPECT_EQ(active(), "AnaMenu") << "Esc closed the dialog and stayed";
}

INSTANTIATE_TEST_SUITE_P(Table, MenuDialogs,
                         ::testing::Values(DialogCase{"Canvas/BilgiBtn", "Canvas/InfoPanel"},
                                           DialogCase{"Canvas/EmegiGecenlerBtn", "Canvas/CreditsPanel"},
                                           DialogCase{"Canvas/KayitBtn", "Canvas/KullaniciKayitPanel"},
                                           DialogCase{"Canvas/SesBtn", "Canvas/SesPanel"},
                                           DialogCase{"Canvas/SilBtn", "Canvas/SilPanel"}));

using MenuKeys = ScreenFixture;

TEST_F(MenuKeys, EscOnTheLevelSelectGoesBackToTheMainMenu) {
    h.loadScene("LevellerMenu");
    h.frames(2);
    key("escape");
    h.frames(1);
    EXPECT_EQ(active(), "AnaMenu");
}

TEST_F(MenuKeys, MSwitchesMusicAndGameSoundsTogetherAndAtOnce) {
    h.loadScene("AnaMenu");
    h.frames(2);
    auto& music = h.get<AudioSource>("Muzik");
    ASSERT_FALSE(music.mute);

    key("m");
    EXPECT_EQ(keys::SesDurum.get(), 1);
    EXPECT_EQ(keys::IcsesDurum.get(), 1);
    EXPECT_TRUE(music.mute);
    EXPECT_TRUE(shown("Canvas/SesPanel/sesDurumSatir/Acik") || !shown("Canvas/SesPanel"));

    key("m");
    EXPECT_EQ(keys::SesDurum.get(), 0);
    EXPECT_EQ(keys::IcsesDurum.get(), 0);
    EXPECT_FALSE(music.mute);

    // One switch off: M turns both off first.
    keys::IcsesDurum.set(1);
    key("m");
    EXPECT_EQ(keys::SesDurum.get(), 1);
    EXPECT_EQ(keys::IcsesDurum.get(), 1);
}

TEST_F(MenuKeys, LettersTypedIntoTheNicknameAreNotShortcuts) {
    h.loadScene("AnaMenu");
    h.frames(2);
    tap("Canvas/KayitBtn");
    tap("Canvas/KullaniciKayitPanel/Giris");
    key("m");
    EXPECT_EQ(keys::SesDurum.get(), 0);
}

TEST_F(MenuKeys, F11AsksForFullscreenAndBack) {
    h.loadScene("AnaMenu");
    h.frames(1);
    ASSERT_FALSE(App::fullscreen);
    key("f11");
    EXPECT_TRUE(App::fullscreen);
    key("f11");
    EXPECT_FALSE(App::fullscreen);
}

}  // namespace

namespace {

std::string noticeText(Harness& h) {
    std::vector<Notice*> n = h.engine().findAll<Notice>();
    return n.empty() || !n.back()->message.get() ? "" : n.back()->message->text;
}

TEST_F(MenuKeys, MAndTheNicknamesSaveSayWhatTheyDidInTheChosenLanguage) {
    for (const char* dil : {"Turkcesi", "Ingilizcesi"}) {
        SCOPED_TRACE(dil);
        keys::Dil.set(dil);
        bool tr = std::string(dil) == "Turkcesi";
        h.loadScene("AnaMenu");
        h.frames(2);
        key("m");
        EXPECT_EQ(noticeText(h), tr ? "Ses kapalı" : "Sound off");
        key("m");
        EXPECT_EQ(noticeText(h), tr ? "Ses açık" : "Sound on");
        tap("Canvas/KayitBtn");
        ASSERT_TRUE(h.rt().ui().typePath("Canvas/KullaniciKayitPanel/Giris", "Ayşe"));
        tap("Canvas/KullaniciKayitPanel/Tamam");
        EXPECT_EQ(noticeText(h), tr ? "Kaydedildi" : "Saved");
    }
}

}  // namespace

namespace {

TEST_F(MenuKeys, EscOnAMarketPanelClosesThePanelAndStaysInTheMarket) {
    for (const char* panel : {"Canvas/SkinPanel", "Canvas/MarketPanel"}) {
        SCOPED_TRACE(panel);
        h.loadScene("Market");
        h.frames(2);
        h.at(panel).setActive(true);
        h.frames(1);
        key("escape");
        EXPECT_FALSE(shown(panel));
        EXPECT_EQ(active(), "Market");
        key("escape");
        h.frames(2);
        EXPECT_EQ(active(), "AnaMenu") << "with no panel open Esc goes back";
    }
}

}  // namespace

namespace {

// The info panel names keys until the device shows a touch, then the touches, in the chosen
// language and through later switches of it.
TEST_F(MenuKeys, OnATouchScreenTheInfoPanelNamesTouchesInEitherLanguage) {
    std::ifstream in(std::string(PZ_ASSETS_DIR) + "/text/AnaMenu.json");
    const nlohmann::json rows = nlohmann::json::parse(in)["texts"];
    struct TouchOff {
        ~TouchOff() { Input::setTouchSeen(false); }
    } off;
    auto body = [&] { return h.at("Canvas/InfoPanel/Body").getComponent<Text>()->text; };
    for (bool touch : {false, true})
        for (const char* dil : {"Turkcesi", "Ingilizcesi"}) {
            const std::string lang = dil[0] == 'T' ? "tr" : "en", other = lang == "tr" ? "en" : "tr";
            SCOPED_TRACE(std::string(touch ? "touch " : "keys ") + dil);
            Input::setTouchSeen(false);
            h.loadScene("AnaMenu");
            h.frames(2);
            h.get<Language>("Dil").DilDegistir(dil);
            h.frames(1);
            // The first touch comes while the panel is still closed.
            Input::setTouchSeen(touch);
            h.frames(1);
            tap("Canvas/BilgiBtn");
            ASSERT_TRUE(shown("Canvas/InfoPanel"));
            const std::string row = touch ? "info_body_touch" : "info_body";
            EXPECT_EQ(body(), rows[row][lang].get<std::string>());
            h.get<Language>("Dil").DilDegistir(lang == "tr" ? "Ingilizcesi" : "Turkcesi");
            h.frames(1);
            EXPECT_EQ(body(), rows[row][other].get<std::string>()) << "after a switch of language";
        }
}

}  // namespace
