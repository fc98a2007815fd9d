// The level-canvas gold reward and the backup reward manager.
#include <gtest/gtest.h>

#include <limits>

#include "ads/admob_level_canvas.h"
#include "ads/reklam_manager_yedek.h"
#include "core/running_totals.h"
#include "core/save_keys.h"
#include "platform/engine/engine.h"
#include "tests/platform/adservice/ad_fixture.h"

namespace {

class AdmobLevelCanvasTest : public pz::test::AdTest {
  protected:
    AdmobLevelCanvas& canvas() {
        auto& eng = h.engine();
        pz::Entity& btn = eng.createEntity("BtnReward");
        auto& b = btn.addComponent<pz::Button>();
        eng.createEntity("Label", &btn).addComponent<pz::Text>().text = "+20";
        pz::Entity& e = eng.createEntity("LevelCanvas");
        auto& c = e.addComponent<AdmobLevelCanvas>();
        c.BtnReward = &b;
        c.idReward = "from-the-scene";
        eng.awaken(btn);
        eng.awaken(e);
        return c;
    }
    std::string label(AdmobLevelCanvas& c) {
        return c.BtnReward->entity().child("Label")->getComponent<pz::Text>()->text;
    }
};

TEST_F(AdmobLevelCanvasTest, PaysTwentyAndGivesTheButtonBackAfterTheVideo) {
    keys::AltinToplam.set(35);
    AdmobLevelCanvas& c = canvas();
    h.frames(1);
    EXPECT_EQ(c.idReward, pz::AdService::kTestRewardedId);  // over the scene's value
    EXPECT_EQ(NinjaTotals::altin, 35);
    NinjaTotals::altin = 30;
    c.RewardAltinAl();
    EXPECT_FALSE(c.BtnReward->interactable);
    EXPECT_EQ(label(c), "Loading...");
    h.frames(3);
    EXPECT_TRUE(svc->coversScreen());
    svc->testPressClose();
    h.frames(2);
    EXPECT_EQ(keys::AltinToplam.get(), 55);
    EXPECT_EQ(NinjaTotals::altin, 50);
    EXPECT_TRUE(c.BtnReward->interactable);
    EXPECT_EQ(label(c), "+20");
    EXPECT_EQ(c.OdulluReklamAltin->OnAdRewarded.count(), 0u);
}

TEST_F(AdmobLevelCanvasTest, LeavingTheLevelWhileTheVideoIsPendingPaysNothingThroughIt) {
    svc->setFillDelay(1);
    AdmobLevelCanvas& c = canvas();
    h.frames(1);
    auto video = c.OdulluReklamAltin;
    c.RewardAltinAl();
    h.engine().clearScene();
    h.frames(1);
    EXPECT_EQ(video->OnAdLoaded.count(), 0u);
    EXPECT_EQ(video->OnAdRewarded.count(), 0u);
    h.seconds(1.5f);
    video->show();  // someone else shows it: our handlers are gone
    h.frames(3);
    svc->testPressClose();
    h.frames(2);
    EXPECT_EQ(keys::AltinToplam.get(), 0);
}

class YedekTest : public pz::test::AdTest {
  protected:
    ReklamManagerYedek& yedek() {
        auto& eng = h.engine();
        pz::Entity& e = eng.createEntity("Yedek");
        auto& y = e.addComponent<ReklamManagerYedek>();
        for (auto [name, ref] : {std::pair{"Banner", &y.bannerDurumText},
                                 {"TamEkran", &y.tamEkranDurumText},
                                 {"Odullu", &y.odulluReklamText},
                                 {"Score", &y.scoreText},
                                 {"Olme", &y.olmeText}}) {
            auto& t = eng.createEntity(name, &e).addComponent<pz::Text>();
            *ref = &t;
        }
        eng.awaken(e);
        return y;
    }
};

TEST_F(YedekTest, ThirdDeathShowsTheAdAndARewardStartsTheCountAgain) {
    keys::Score.set(4);
    keys::AltinToplam.set(10);
    ReklamManagerYedek& y = yedek();
    h.frames(3);
    EXPECT_EQ(y.bannerDurumText->text, "Banner gosterildi");
    EXPECT_EQ(y.tamEkranDurumText->text, "Tam Ekran yüklendi");
    EXPECT_EQ(y.odulluReklamText->text, "Ödüllü Yüklendi");
    EXPECT_EQ(y.score, 4);
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < 3; ++i) y.OlmeArttır();
        EXPECT_EQ(y.olmeText->text, "Ölme Sayisi: 3");
        EXPECT_EQ(y.odulluReklamText->text, "Gösteriliyor ödüllü");
        h.frames(3);
        EXPECT_TRUE(svc->coversScreen());
        svc->testPressClose();
        h.frames(2);
        EXPECT_EQ(y.odulluReklamText->text, "Ödüllü Kapandı");
        EXPECT_EQ(y.olmeSayisi, 0);
        h.seconds(1.2f);  // the next ad, 1 s after the show
    }
    EXPECT_EQ(y.scoreText->text, "Score: 8");
    EXPECT_EQ(keys::Score.get(), 8);
    EXPECT_EQ(keys::AltinToplam.get(), 50);
    EXPECT_TRUE(h.logged("HandleRewardedAdRewarded event received for 10 coins"));
}

// A score stored at either end of int: a reward adds 2 and stops at 2^31-1, never wrapping.
TEST_F(YedekTest, ARewardAtTheEndsOfIntNeverWrapsTheScore) {
    const int top = std::numeric_limits<int>::max(), bottom = std::numeric_limits<int>::min();
    for (const int start : {top - 1, bottom}) {
        SCOPED_TRACE(start);
        keys::Score.set(start);
        ReklamManagerYedek& y = yedek();
        h.frames(3);
        for (int i = 0; i < 3; ++i) y.OlmeArttır();
        h.frames(3);
        ASSERT_TRUE(svc->coversScreen());
        svc->testPressClose();
        h.frames(2);
        const int expected = start == top - 1 ? top : start + 2;
        EXPECT_EQ(keys::Score.get(), expected);
        EXPECT_EQ(y.scoreText->text, "Score: " + std::to_string(expected));
        h.engine().destroyImmediate(y.entity());
        h.seconds(1.2f);
    }
}

TEST_F(YedekTest, WithNothingLoadedOnlyTheStatusChanges) {
    svc->setFillRate(0);
    ReklamManagerYedek& y = yedek();
    h.frames(3);
    EXPECT_EQ(y.score, 0);  // a fresh install
    EXPECT_EQ(y.odulluReklamText->text, "Ödüllü Yüklenemedi");
    for (int i = 0; i < 4; ++i) y.OlmeArttır();
    EXPECT_EQ(y.odulluReklamText->text, "Ödüllü reklam gösterilemedi");
    EXPECT_EQ(y.olmeText->text, "Ölme Sayisi: 4");
    size_t pending = svc->pendingLoads();
    y.GecisReklamıGoster();
    EXPECT_EQ(y.tamEkranDurumText->text, "Tam Ekran açılamadı");
    h.seconds(1);
    EXPECT_EQ(svc->pendingLoads(), pending);  // no reload
    EXPECT_FALSE(svc->coversScreen());
}

TEST_F(YedekTest, ItsAdsGoWithItsScene) {
    ReklamManagerYedek& y = yedek();
    h.frames(3);
    auto banner = y.bannerReklam;
    auto odul = y.odulluReklam;
    h.engine().clearScene();
    h.frames(1);
    EXPECT_FALSE(banner->visible());
    EXPECT_EQ(odul->OnUserEarnedReward.count(), 0u);
    EXPECT_EQ(odul->OnAdClosed.count(), 0u);
}

}  // namespace
