// Menus and scene flow on small fixture scenes (tests/progress/data/assets) with the real
// build order: time scale across loads, next level, erase all, missing screens, focus loss.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/running_totals.h"
#include "platform/engine/app.h"
#include "platform/engine/time.h"
#include "platform/store/prefs.h"
#include "platform/store/store.h"
#include "platform/ui/text.h"
#include "progress/level_select.h"
#include "progress/menu_tiklama.h"
#include "progress/start_panels.h"
#include "progress/ui_manager.h"
#include "shop/altin_ana_menu.h"
#include "tests/support/harness.h"

using namespace pz;
using pz::test::Harness;
using pz::test::HarnessOptions;

namespace {

HarnessOptions fixtures() {
    HarnessOptions o;
    o.assetsDir = std::string(PZ_TEST_DIR) + "/data/assets";
    return o;
}

class MenuFlowTest : public ::testing::Test {
  protected:
    Harness h{fixtures()};
    std::string active() { return h.rt().scenes.activeName(); }
};

TEST_F(MenuFlowTest, NextLevelAfterTheOptionsPanelStartsAtTimeScaleOne) {
    // Both sets of in-level handlers: pause, then go on to the next level.
    struct Handlers {
        const char* name;
        std::function<void(Entity&)> pause, next;
    };
    const std::vector<Handlers> all = {
        {"MenuTiklama", [](Entity& e) { e.getComponent<MenuTiklama>()->OptionsPanelAc(); },
         [](Entity& e) { e.getComponent<MenuTiklama>()->SonrakiLeveleGec(); }},
        {"UIManager",
         [](Entity& e) {
             auto& u = e.addComponent<UIManager>();
             u.optionsPanel = e.getComponent<MenuTiklama>()->optionsPanel;
             u.OptionsPanel();
         },
         [](Entity& e) { e.getComponent<UIManager>()->SonrakiLeveleGec(); }},
    };
    for (const Handlers& hd : all) {
        SCOPED_TRACE(hd.name);
        h.loadScene("7");
        h.frames(1);
        Entity& canvas = h.at("Canvas");
        hd.pause(canvas);
        EXPECT_EQ(Time::timeScale, 0);
        EXPECT_TRUE(h.at("Canvas/Options").activeSelf());
        hd.next(canvas);
        h.frames(2);
        EXPECT_EQ(active(), "8");  // "8" has nothing that resets the time scale
        EXPECT_EQ(Time::timeScale, 1);
    }
}

TEST_F(MenuFlowTest, ByNameLoadFromAFrozenScreenUnfreezesOnlyWhereAMenuComponentIs) {
    struct Case {
        std::string scene;
        float timeScale;
    };
    const std::vector<Case> cases = {{"7", 1}, {"InfoScene", 1}, {"GridScene", 1}, {"8", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        h.loadScene("8");
        Entity& e = h.engine().createEntity("Buttons");
        auto& m = e.addComponent<MenuTiklama>();
        auto& t = e.addComponent<SceneTransitionManager>();
        h.frames(1);
        Time::timeScale = 0;
        if (c.scene == "7")
            m.Buton7();
        else if (c.scene == "8")
            m.Buton8();
        else
            t.SceneTransition(c.scene);
        EXPECT_EQ(Time::timeScale, 0);  // the by-name loads leave it alone
        h.frames(2);
        EXPECT_EQ(active(), c.scene);
        EXPECT_EQ(Time::timeScale, c.timeScale);
    }
}

TEST_F(MenuFlowTest, RestartReloadsTheLevelByItsBuildNumberUnfrozen) {
    h.loadScene("8");
    auto& m = h.engine().createEntity("Buttons").addComponent<MenuTiklama>();
    h.frames(1);
    Time::timeScale = 0;
    m.AyniLeveliAc();
    h.frames(2);
    EXPECT_EQ(active(), "8");
    EXPECT_EQ(Time::timeScale, 1);
    EXPECT_EQ(h.engine().findPath("Buttons"), nullptr);  // a fresh copy of the scene
}

TEST_F(MenuFlowTest, EraseAllOnTheMainMenuEmptiesTheStoreAndStartsOverFromDefaults) {
    Prefs::setInt("AltinToplam_KayitDosyasi", 50);
    Prefs::setInt("FruitToplam_KayitDosyasi", 4);
    Prefs::setInt("3", 2);
    Prefs::setString("NickName_KayitDosyasi", "Ayşe");
    h.loadScene("AnaMenu");
    h.frames(2);
    EXPECT_EQ(h.get<Text>("Canvas/Altin").text, "50");
    EXPECT_EQ(h.get<Text>("Canvas/Fruit").text, "4");

    h.get<MenuTiklama>("Canvas").HerseyiSil();
    EXPECT_TRUE(h.store().entries().empty());
    h.frames(2);
    EXPECT_EQ(active(), "AnaMenu");
    EXPECT_TRUE(h.store().entries().empty());
    EXPECT_EQ(NinjaTotals::altin, 0);
    // The reloaded scene's references point into the reloaded scene, not the one it replaced.
    EXPECT_EQ(h.get<AltinAnaMenu>("Canvas").toplamAltin.get(), &h.get<Text>("Canvas/Altin"));
    EXPECT_EQ(h.get<Text>("Canvas/Altin").text, "0");
    EXPECT_EQ(h.get<Text>("Canvas/Fruit").text, "0");
    // It lasts: a restart of the app finds the store empty too.
    h.restartApp("AnaMenu");
    EXPECT_TRUE(h.store().entries().empty());
}

TEST_F(MenuFlowTest, ButtonsToScreensNotBuiltYetLogOneLineAndStay) {
    h.loadScene("AnaMenu");
    h.frames(1);
    auto& m = h.get<MenuTiklama>("Canvas");
    struct Case {
        std::string scene;
        void (MenuTiklama::*op)();
    };
    const std::vector<Case> cases = {{"Market", &MenuTiklama::MarketAc},
                                     {"LevellerMenu", &MenuTiklama::LevelleriAc},
                                     {"NamazHocasi", &MenuTiklama::NamazHocasiAc},
                                     {"Zikirmatik", &MenuTiklama::ZikirmatikAc},
                                     {"GEZI", &MenuTiklama::GeziLevelAc},
                                     {"LeaderBoard", &MenuTiklama::LeaderBoardAc},
                                     {"12", &MenuTiklama::Buton12}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        (m.*c.op)();
        EXPECT_TRUE(h.logged("scene \"" + c.scene + "\" is not built yet; staying here"));
        h.frames(1);
        EXPECT_EQ(active(), "AnaMenu");
    }
    EXPECT_FALSE(h.logged("scene load failed"));
}

TEST_F(MenuFlowTest, LosingFocusInARunningLevelOpensItsOptionsPanel) {
    h.loadScene("7");
    h.frames(1);
    Entity& options = h.at("Canvas/Options");
    App::focused = false;
    h.frames(1);
    EXPECT_TRUE(options.activeSelf());
    EXPECT_EQ(Time::timeScale, 0);
    // Back in the window the game waits for the player; closing resumes, and it stays closed.
    App::focused = true;
    h.frames(1);
    h.get<MenuTiklama>("Canvas").OptionsPanelKapat();
    h.frames(3);
    EXPECT_FALSE(options.activeSelf());
    EXPECT_EQ(Time::timeScale, 1);

    // A level already frozen (ended, paused) is left as it is.
    Time::timeScale = 0;
    App::focused = false;
    h.frames(1);
    EXPECT_FALSE(options.activeSelf());
    App::focused = true;
    h.frames(1);
}

TEST_F(MenuFlowTest, LosingFocusOnTheMainMenuChangesNothing) {
    h.loadScene("AnaMenu");
    h.get<MenuTiklama>("Canvas").optionsPanel = &h.at("Canvas/Options");
    h.frames(1);
    App::focused = false;
    h.frames(1);
    EXPECT_FALSE(h.at("Canvas/Options").activeSelf());
    EXPECT_EQ(Time::timeScale, 1);
}

// ---- DelayStartScript, infoPanel ----

TEST_F(MenuFlowTest, DelayStartFreezesForFourRealSeconds) {
    h.loadScene("8");
    Entity& e = h.engine().createEntity("Start");
    Entity& countDown = h.engine().createEntity("CountDown", &e);
    e.addComponent<DelayStartScript>().countDown = &countDown;
    h.frames(1);
    double scaledAtStart = Time::time;
    EXPECT_EQ(Time::timeScale, 0);
    h.seconds(3.9f);
    EXPECT_EQ(Time::timeScale, 0);
    EXPECT_TRUE(countDown.activeSelf());
    EXPECT_EQ(Time::time, scaledAtStart);  // nothing of the game moved
    h.seconds(0.2f);
    EXPECT_EQ(Time::timeScale, 1);
    EXPECT_FALSE(countDown.activeSelf());
    h.frames(1);
    EXPECT_GT(Time::time, scaledAtStart);
}

TEST_F(MenuFlowTest, InfoPanelPausesOnlyForTheInformationPanel) {
    h.loadScene("InfoScene");
    auto& p = h.get<infoPanel>("Menu");
    Entity& info = h.engine().createEntity("Info");
    Entity& credits = h.engine().createEntity("Credits");
    Entity& reg = h.engine().createEntity("Kayit");
    for (Entity* x : {&info, &credits, &reg}) x->setActive(false);
    p.InfoPanel = &info;
    p.CreditsPanel = &credits;
    p.KullaniciKayitPanel = &reg;
    h.frames(1);
    p.infoPanelAc();
    EXPECT_TRUE(info.activeSelf());
    EXPECT_EQ(Time::timeScale, 0);
    p.CreditsPanelAc();
    p.KullaniciKayitPanelAc();
    EXPECT_TRUE(credits.activeSelf());
    EXPECT_TRUE(reg.activeSelf());
    EXPECT_EQ(Time::timeScale, 0);
    p.infoPanelKapat();
    p.CreditsPanelKapat();
    p.KullaniciKayitPanelKapat();
    EXPECT_EQ(Time::timeScale, 1);
    EXPECT_FALSE(info.activeSelf() || credits.activeSelf() || reg.activeSelf());
}

}  // namespace

namespace {

TEST_F(MenuFlowTest, ResumeWithCountInHidesThePanelAndRunsTimeAfterThreeRealSecondsOrAtOnceWithoutACount) {
    for (bool count : {true, false}) {
        SCOPED_TRACE(count ? "with the scene's count" : "without one");
        h.loadScene("7");
        h.frames(1);
        Entity& canvas = h.at("Canvas");
        if (count) {
            auto& d = canvas.addComponent<DelayStartScript>();
            d.atStart = false;
            d.pausePanel = &h.at("Canvas/Options");
        }
        h.frames(1);
        ASSERT_EQ(Time::timeScale, 1);
        auto& menu = h.get<MenuTiklama>("Canvas");
        menu.OptionsPanelAc();
        menu.ResumeWithCountIn();
        EXPECT_FALSE(h.at("Canvas/Options").activeSelf());
        if (count) {
            h.seconds(2.9f);
            EXPECT_EQ(Time::timeScale, 0);
            h.seconds(0.2f);
        }
        EXPECT_EQ(Time::timeScale, 1);
    }
}

}  // namespace
