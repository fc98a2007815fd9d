// The shipped menu scenes, assets/scenes/AnaMenu.json and LevellerMenu.json, driven through
// their buttons' bindings as a finger would press them.
#include <gtest/gtest.h>

#include <string>

#include "core/audio_manager.h"
#include "core/sound_settings.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/app.h"
#include "platform/engine/time.h"
#include "platform/store/prefs.h"
#include "platform/store/store.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "progress/level_locks.h"
#include "progress/menu_tiklama.h"
#include "progress/start_panels.h"
#include "progress/ui_manager.h"
#include "shop/altin_ana_menu.h"
#include "social/nickname.h"
#include "tests/support/harness.h"

using namespace pz;
using pz::test::Harness;

namespace {

class MenuScenesTest : public ::testing::Test {
  protected:
    Harness h;
    std::string active() { return h.rt().scenes.activeName(); }
    void press(const std::string& path) {
        ASSERT_TRUE(h.get<Button>(path).click()) << path;
        h.frames(2);
    }
};

TEST_F(MenuScenesTest, LevelSelectShowsLocksAndStarsFromTheStore) {
    Prefs::setInt("2", 1);
    Prefs::setInt("5", 3);
    h.loadScene("LevellerMenu");
    h.frames(1);
    for (int n = 1; n <= 21; ++n) {
        SCOPED_TRACE(n);
        std::string p = "Canvas/Levels/" + std::to_string(n);
        EXPECT_EQ(h.get<Button>(p).interactable, n == 1 || n == 2 || n == 5);
        EXPECT_EQ(h.at(p + "/Stars/Y1").activeSelf(), n == 5);
        EXPECT_EQ(h.at(p + "/Stars/Y2").activeSelf(), n == 5);
        EXPECT_FALSE(h.at(p + "/Stars/Y3").activeSelf());
        // The lock is drawn only on the locked ones.
        EXPECT_EQ(h.get<Button>(p).currentTint().a > 0, !h.get<Button>(p).interactable);
        EXPECT_EQ(h.at(p + "/Text").activeSelf(), h.get<Button>(p).interactable) << "the number shows when open";
    }
    press("Canvas/GeriBtn");
    EXPECT_EQ(active(), "AnaMenu");
    h.loadScene("LevellerMenu");
    h.frames(1);
    press("Canvas/GeziBtn");
    EXPECT_EQ(active(), "GEZI");
}

TEST_F(MenuScenesTest, MainMenuShowsTotalsOpensPanelsAndErasesBehindAConfirmation) {
    Prefs::setInt("AltinToplam_KayitDosyasi", 42);
    Prefs::setInt("FruitToplam_KayitDosyasi", 5);
    h.loadScene("AnaMenu");
    h.frames(2);
    EXPECT_EQ(h.get<Text>("Canvas/Totals/Altin/Text").text, "42");
    EXPECT_EQ(h.get<Text>("Canvas/Totals/Fruit/Text").text, "5");

    press("Canvas/BilgiBtn");
    EXPECT_TRUE(h.at("Canvas/InfoPanel").activeSelf());
    EXPECT_EQ(Time::timeScale, 0);
    press("Canvas/InfoPanel/Kapat");
    EXPECT_FALSE(h.at("Canvas/InfoPanel").activeSelf());
    EXPECT_EQ(Time::timeScale, 1);

    press("Canvas/SesBtn");
    EXPECT_TRUE(h.at("Canvas/SesPanel").activeSelf());
    press("Canvas/SesPanel/sesDurumSatir/Kapali");
    EXPECT_EQ(Prefs::getInt("sesDurum"), 1);
    EXPECT_TRUE(h.get<AudioSource>("Muzik").mute);
    press("Canvas/SesPanel/Kapat");

    press("Canvas/SilBtn");
    EXPECT_TRUE(h.at("Canvas/SilPanel").activeSelf());
    press("Canvas/SilPanel/Hayir");  // changing one's mind keeps everything
    EXPECT_FALSE(h.at("Canvas/SilPanel").activeSelf());
    EXPECT_EQ(Prefs::getInt("AltinToplam_KayitDosyasi"), 42);

    press("Canvas/SilBtn");
    press("Canvas/SilPanel/Evet");
    EXPECT_EQ(active(), "AnaMenu");
    EXPECT_TRUE(h.store().entries().empty());
    EXPECT_FALSE(h.at("Canvas/SilPanel").activeSelf());

    press("Canvas/CikisBtn");
    EXPECT_TRUE(App::quitRequested);
}

TEST_F(MenuScenesTest, MainMenuMarketButtonOpensTheMarket) {
    h.loadScene("AnaMenu");
    h.frames(1);
    press("Canvas/MarketBtn");
    EXPECT_EQ(active(), "Market");
}

TEST_F(MenuScenesTest, NicknamePanelSavesTheTypedName) {
    h.loadScene("AnaMenu");
    h.frames(1);
    press("Canvas/KayitBtn");
    EXPECT_TRUE(h.at("Canvas/KullaniciKayitPanel").activeSelf());
    h.get<InputField>("Canvas/KullaniciKayitPanel/Giris").setText("Ayşe");
    press("Canvas/KullaniciKayitPanel/Tamam");
    EXPECT_EQ(Prefs::getString("NickName_KayitDosyasi"), "Ayşe");
}

}  // namespace
