// The gameplay ad manager against the local test-ad network.
#include <gtest/gtest.h>

#include "ads/admob.h"
#include "core/running_totals.h"
#include "core/save_keys.h"
#include "platform/engine/app.h"
#include "platform/engine/settings.h"
#include "tests/platform/adservice/ad_fixture.h"

namespace {

using pz::AdObject;

class AdmobTest : public pz::test::AdTest {
  protected:
    // A canvas with the two buttons and the points label, and an Admob wired to them.
    Admob& scene(const char* name = "Admob") {
        auto& eng = h.engine();
        pz::Entity& canvas = eng.createEntity(std::string(name) + "Canvas");
        pz::Entity& gecis = eng.createEntity("BtnInterstitial", &canvas);
        auto& bi = gecis.addComponent<pz::Button>();
        pz::Entity& odul = eng.createEntity("BtnReward", &canvas);
        auto& br = odul.addComponent<pz::Button>();
        pz::Entity& label = eng.createEntity("Label", &odul);
        label.addComponent<pz::Text>().text = "Watch";
        pz::Entity& points = eng.createEntity("Points", &canvas);
        auto& tp = points.addComponent<pz::Text>();
        tp.text = "0";

        pz::Entity& e = eng.createEntity(name);
        auto& a = e.addComponent<Admob>();
        a.BtnInterstitial = &bi;
        a.BtnReward = &br;
        a.TxtPoints = &tp;
        a.idApp = "from-the-scene";
        eng.awaken(canvas);
        eng.awaken(e);
        return a;
    }
    pz::Button& btnInterstitial(Admob& a) { return *a.BtnInterstitial; }
    pz::Button& btnReward(Admob& a) { return *a.BtnReward; }
    std::string rewardLabel(Admob& a) { return a.BtnReward->entity().child("Label")->getComponent<pz::Text>()->text; }
};

TEST_F(AdmobTest, FirstInstanceServesTheRun) {
    pz::App::sleepTimeout = pz::App::SystemSetting;
    Admob& a = scene();
    h.frames(1);
    EXPECT_EQ(Admob::reklamkontrol.get(), &a);
    EXPECT_TRUE(a.entity().keepAcrossLoads);
    EXPECT_EQ(pz::App::sleepTimeout, pz::App::NeverSleep);
    EXPECT_EQ(a.idApp, pz::Settings::getString("admobAppId"));  // over what the scene held
    EXPECT_EQ(a.idReward, pz::Settings::getString("admobRewardId"));
    EXPECT_FALSE(a.idBanner.empty());
    EXPECT_EQ(svc->appId(), a.idApp);
    EXPECT_EQ(a.adReward, pz::RewardBasedVideoAd::instance());
    EXPECT_EQ(a.OdulluReklamAltin, a.adReward);
    ASSERT_TRUE(a.adBanner);
    EXPECT_EQ(a.adBanner->unitId(), a.idBanner);
    EXPECT_EQ(a.adBanner->position(), pz::AdPosition::Top);

    h.engine().clearScene();  // a scene load
    EXPECT_TRUE(Admob::reklamkontrol.alive());
}

TEST_F(AdmobTest, SecondInstanceRemovesItselfAndRereadsGold) {
    Admob& a = scene();
    h.frames(2);
    auto banner = a.adBanner;
    auto inter = a.adInterstitial;
    size_t loadedHandlers = inter->OnAdLoaded.count();
    NinjaTotals::altin = 3;
    keys::AltinToplam.set(77);

    Admob& b = scene("Admob2");
    pz::EntityRef second = b.entity().ref();
    h.frames(2);
    EXPECT_FALSE(second.alive());
    EXPECT_EQ(Admob::reklamkontrol.get(), &a);
    EXPECT_EQ(NinjaTotals::altin, 77);
    EXPECT_EQ(a.adBanner, banner);
    EXPECT_EQ(a.adInterstitial, inter);
    EXPECT_EQ(inter->OnAdLoaded.count(), loadedHandlers);
    EXPECT_EQ(banner->state(), AdObject::State::Loaded);
}

TEST_F(AdmobTest, InterstitialButtonFollowsTheAdsLife) {
    svc->setFillDelay(0.5);
    Admob& a = scene();
    h.frames(1);
    EXPECT_FALSE(btnInterstitial(a).interactable);  // loading

    a.ShowInterstitialAd();  // still loading: nothing happens, nothing is requested
    size_t pending = svc->pendingLoads();
    h.frames(1);
    EXPECT_FALSE(svc->coversScreen());
    EXPECT_EQ(svc->pendingLoads(), pending);

    h.seconds(0.6f);
    auto first = a.adInterstitial;
    EXPECT_TRUE(first->isLoaded());
    EXPECT_TRUE(btnInterstitial(a).interactable);  // loaded

    a.ShowInterstitialAd();
    h.frames(1);
    EXPECT_TRUE(svc->coversScreen());
    EXPECT_FALSE(btnInterstitial(a).interactable);  // opened

    svc->testPressClose();
    h.frames(2);
    EXPECT_FALSE(svc->coversScreen());
    EXPECT_NE(a.adInterstitial, first);  // a new one is loading
    EXPECT_EQ(a.adInterstitial->state(), AdObject::State::Loading);
    EXPECT_EQ(first->OnAdClosed.count(), 0u);
    EXPECT_FALSE(btnInterstitial(a).interactable);

    a.ShowInterstitialAd();  // just shown: nothing
    h.frames(1);
    EXPECT_FALSE(svc->coversScreen());
    h.seconds(0.6f);
    EXPECT_TRUE(btnInterstitial(a).interactable);
}

TEST_F(AdmobTest, BulletRewardRaisesPointsAndStoredBullets) {
    Admob& a = scene();
    h.frames(2);
    a.TxtPoints->text = "120";
    keys::NinjakursunToplam.set(7);

    a.RewardKursunAl();
    EXPECT_FALSE(btnReward(a).interactable);
    EXPECT_EQ(rewardLabel(a), "Loading...");
    h.frames(3);  // loaded → shown at once → rewarded
    EXPECT_TRUE(svc->coversScreen());
    EXPECT_EQ(a.TxtPoints->text, "170");
    EXPECT_EQ(keys::NinjakursunToplam.get(), 12);

    svc->testPressClose();
    h.frames(2);
    EXPECT_TRUE(btnReward(a).interactable);
    EXPECT_EQ(rewardLabel(a), "");  // not "Watch" from before
    EXPECT_EQ(a.adReward->OnAdRewarded.count(), 0u);
    EXPECT_EQ(keys::NinjakursunToplam.get(), 12);  // once per view
}

TEST_F(AdmobTest, BulletRewardWithAPointsLabelThatIsNoNumberStillPays) {
    Admob& a = scene();
    h.frames(2);
    a.TxtPoints->text = "Puan";
    a.RewardKursunAl();
    h.frames(3);
    EXPECT_EQ(a.TxtPoints->text, "Puan");
    EXPECT_EQ(keys::NinjakursunToplam.get(), 5);
}

TEST_F(AdmobTest, GoldRewardStepsTotalAndStoreSeparately) {
    keys::AltinToplam.set(35);
    Admob& a = scene();
    h.frames(2);
    EXPECT_EQ(NinjaTotals::altin, 35);
    NinjaTotals::altin = 30;

    a.RewardAltinAl();
    EXPECT_TRUE(btnReward(a).interactable);  // the gold reward leaves the button alone
    h.frames(3);
    svc->testPressClose();
    h.frames(2);
    EXPECT_EQ(keys::AltinToplam.get(), 55);
    EXPECT_EQ(NinjaTotals::altin, 50);
    EXPECT_EQ(a.OdulluReklamAltin->OnAdRewarded.count(), 0u);
}

TEST_F(AdmobTest, VideoThatNeverFillsLeavesTheButtonLoading) {
    Admob& a = scene();
    h.frames(2);
    svc->setFillRate(0);
    a.RewardKursunAl();
    h.seconds(10);
    EXPECT_FALSE(svc->coversScreen());
    EXPECT_FALSE(btnReward(a).interactable);
    EXPECT_EQ(rewardLabel(a), "Loading...");
    EXPECT_EQ(a.adReward->state(), AdObject::State::Failed);
}

TEST_F(AdmobTest, AGoldRequestReplacesAWaitingBulletRequest) {
    Admob& a = scene();
    h.frames(2);
    svc->setFillDelay(1);
    a.RewardKursunAl();
    a.RewardAltinAl();
    EXPECT_TRUE(btnReward(a).interactable);
    EXPECT_EQ(rewardLabel(a), "");
    h.seconds(1.2f);
    svc->testPressClose();
    h.frames(2);
    EXPECT_EQ(keys::AltinToplam.get(), 20);
    EXPECT_EQ(keys::NinjakursunToplam.get(), 0);  // one view, one reward
}

TEST_F(AdmobTest, DestroyingTheLiveInstanceReleasesItsAds) {
    Admob& a = scene();
    h.frames(2);
    auto banner = a.adBanner;
    auto inter = a.adInterstitial;
    a.RewardAltinAl();
    h.engine().destroy(a.entity());
    h.frames(1);
    EXPECT_EQ(banner->state(), AdObject::State::Destroyed);
    EXPECT_EQ(inter->state(), AdObject::State::Destroyed);
    EXPECT_EQ(inter->OnAdLoaded.count(), 0u);
    EXPECT_EQ(pz::RewardBasedVideoAd::instance()->OnAdLoaded.count(), 0u);
    EXPECT_FALSE(Admob::reklamkontrol.alive());
}

TEST_F(AdmobTest, DestroyOperationsAreSafeToRepeat) {
    Admob& a = scene();
    h.frames(2);
    a.DestroyBannerAd();
    a.DestroyInterstitialAd();
    a.DestroyBannerAd();
    a.ShowInterstitialAd();
    h.frames(1);
    EXPECT_FALSE(svc->coversScreen());
    EXPECT_FALSE(a.adBanner->visible());
}

}  // namespace
