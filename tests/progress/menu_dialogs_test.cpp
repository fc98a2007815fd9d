// The main menu's dialogs are modal, and the desktop keys on the menus: Esc closes the open
// dialog or goes back, M switches the sound off and on, F11 asks for fullscreen.
#include <string>
#include <vector>

#include "core/save_keys.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/app.h"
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
