// The reward ad manager and its buttons against the local test-ad network.
#include <gtest/gtest.h>

#include "ads/reklam_manager.h"
#include "core/running_totals.h"
#include "core/save_keys.h"
#include "hero/platform_hero.h"
#include "hero/player_repawn.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/store/prefs.h"
#include "tests/platform/adservice/ad_fixture.h"

namespace {

using pz::AdObject;

class ReklamManagerTest : public pz::test::AdTest {
  protected:
    ReklamManager& manager(const char* name = "ReklamManager") {
        auto& eng = h.engine();
        pz::Entity& fire = eng.createEntity(std::string(name) + "Fire");
        auto& b = fire.addComponent<pz::Button>();
        pz::Entity& e = eng.createEntity(name);
        auto& m = e.addComponent<ReklamManager>();
        m.FireButtonAcma = &b;
        eng.awaken(fire);
        eng.awaken(e);
        return m;
    }
    // Shows and lets the video run to its end, then closes it.
    void watch() {
        h.frames(3);
        svc->testPressClose();
        h.frames(2);
        svc->config().rewardSeconds = 0;
    }
};

TEST_F(ReklamManagerTest, StartsOnceLoadsFourAndDuplicatesRemoveThemselves) {
    keys::AltinToplam.set(12);
    ReklamManager& m = manager();
    h.frames(2);
    EXPECT_EQ(ReklamManager::reklamkontrol.get(), &m);
    EXPECT_TRUE(m.entity().keepAcrossLoads);
    EXPECT_EQ(ReklamManager::ReklamSay, 1);
    EXPECT_EQ(keys::ReklamSay.get(), 1);
    EXPECT_TRUE(h.logged("Ödüllü Reklam yüklendi"));
    for (auto* ad : {&m.odulluReklam, &m.odulluReklamKalkan, &m.odulluReklamKursun, &m.OdulluReklamAltin}) {
        ASSERT_TRUE(*ad);
        EXPECT_TRUE((*ad)->isLoaded());
        EXPECT_EQ((*ad)->unitId(), m.rewardedID);
    }
    EXPECT_TRUE(m.bannerReklam->visible());
    EXPECT_EQ(NinjaTotals::altin, 12);

    auto kalkan = m.odulluReklamKalkan;
    keys::AltinToplam.set(40);
    ReklamManager& second = manager("Second");
    pz::EntityRef ref = second.entity().ref();
    h.frames(2);
    EXPECT_FALSE(ref.alive());
    EXPECT_EQ(ReklamManager::reklamkontrol.get(), &m);
    EXPECT_EQ(m.odulluReklamKalkan, kalkan);
    EXPECT_EQ(NinjaTotals::altin, 40);
}

// Every order of events the network can deliver, for a reward paid into the store.
TEST_F(ReklamManagerTest, GoldRewardPaysOnlyForAVideoWatchedToTheEnd) {
    struct Case {
        const char* name;
        double fillDelay, fillRate, failToShow;
        bool pressBeforeLoaded, closeEarly;
        int goldAfter;
    } cases[] = {
        {"earned then closed", 0, 1, 0, false, false, 20},
        {"closed before earned", 0, 1, 0, false, true, 0},
        {"failed to load", 0, 0, 0, false, false, 0},
        {"failed to show", 0, 1, 1, false, false, 0},
        {"pressed while still loading", 0.5, 1, 0, true, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        keys::AltinToplam.set(0);
        NinjaTotals::altin = 0;
        svc->setFillDelay(c.fillDelay);
        svc->setFillRate(c.fillRate);
        svc->config().failToShowRate = c.failToShow;
        ReklamManager& m = manager();
        h.frames(c.pressBeforeLoaded ? 1 : 3);
        auto shown = m.OdulluReklamAltin;
        bool ready = shown->isLoaded();
        svc->config().rewardSeconds = c.closeEarly ? 100 : 0;
        m.OdulluReklamGosterAltin();
        EXPECT_EQ(m.FireButtonAcma->interactable, ready);
        watch();
        h.seconds(0.15f);
        EXPECT_EQ(keys::AltinToplam.get(), c.goldAfter);
        EXPECT_EQ(NinjaTotals::altin, c.goldAfter);
        EXPECT_FALSE(keys::OdulBekleyenAltin.exists());
        // Whatever happened, all four are new 0.1 s later and the fire button works again.
        EXPECT_NE(m.OdulluReklamAltin, shown);
        EXPECT_TRUE(m.FireButtonAcma->interactable);
        h.engine().destroy(m.entity());
        h.frames(1);
    }
}

TEST_F(ReklamManagerTest, ShownAdPaysAfterItsFieldWasReplaced) {
    keys::AltinToplam.set(35);
    ReklamManager& m = manager();
    h.frames(3);
    NinjaTotals::altin = 30;
    svc->config().rewardSeconds = 0.5;
    auto shown = m.OdulluReklamAltin;
    m.OdulluReklamGosterAltin();
    h.seconds(0.2f);
    EXPECT_NE(m.OdulluReklamAltin, shown);  // replaced while it plays
    h.seconds(0.5f);
    svc->testPressClose();
    h.frames(2);
    EXPECT_EQ(keys::AltinToplam.get(), 55);
    EXPECT_EQ(NinjaTotals::altin, 50);
    EXPECT_TRUE(h.logged("Odul 20Altin Alındı...10 coins"));
}

TEST_F(ReklamManagerTest, TwoButtonsPressedBeforeEitherClosesPayOneView) {
    ReklamManager& m = manager();
    h.frames(3);
    keys::NinjakursunToplam.set(2);
    m.OdulluReklamGosterAltin();
    m.OdulluReklamGosterKursun();  // the first video covers the screen: this one fails to show
    watch();
    EXPECT_EQ(keys::AltinToplam.get(), 20);
    EXPECT_EQ(keys::NinjakursunToplam.get(), 2);
    h.frames(3);
    m.OdulluReklamGosterKursun();
    watch();
    EXPECT_EQ(keys::NinjakursunToplam.get(), 7);
    EXPECT_EQ(Ninja1::Ninjakursun, 7);  // a live hero's count follows the reward
    EXPECT_EQ(keys::AltinToplam.get(), 20);
}

TEST_F(ReklamManagerTest, EmptyRewardOnlyLogsAndOnlyTheThirdDeathShowsIt) {
    ReklamManager& m = manager();
    h.frames(3);
    int shows = 0;
    for (int death = 1; death <= 4; ++death) {
        m.OlmeArttır();
        h.frames(1);
        if (svc->coversScreen()) {
            ++shows;
            EXPECT_EQ(death, 3);
            h.frames(2);
            svc->testPressClose();
        }
        h.frames(10);
    }
    EXPECT_EQ(shows, 1);
    EXPECT_TRUE(h.logged("Ödüllü boş reklam gösterildi..10 coins"));
    EXPECT_TRUE(h.logged("HandleRewardedAdOpening event received"));
    EXPECT_TRUE(h.logged("HandleRewardedAdClosed event received"));
    EXPECT_FALSE(keys::AltinToplam.exists());
    EXPECT_FALSE(keys::NinjakursunToplam.exists());
}

TEST_F(ReklamManagerTest, FailuresOfTheEmptyAdAreLogged) {
    svc->setFillRate(0);
    ReklamManager& m = manager();
    h.frames(3);
    EXPECT_TRUE(h.logged("Ödüllü Reklam Yüklenemedi: No fill"));
    svc->setFillRate(1);
    svc->config().failToShowRate = 1;
    h.seconds(0.2f);
    m.OdulluReklam();
    h.frames(3);
    m.OdulluReklamGosterBos();
    h.frames(3);
    EXPECT_TRUE(h.logged("HandleRewardedAdFailedToShow event received with message: The test network failed"));
    EXPECT_FALSE(svc->coversScreen());
}

TEST_F(ReklamManagerTest, ShieldRewardGivesTheShieldAsThePickupDoes) {
    pz::Entity& hero = h.engine().createEntity("Hero");
    auto& pr = hero.addComponent<PlayerRepawn>();
    pz::Entity& zirh = h.engine().createEntity("Zirh", &hero);
    zirh.setActive(false);
    pr.ZırhImage = zirh.ref();
    h.engine().awaken(hero);
    ReklamManager& m = manager();
    h.frames(3);
    pr.immortal = false;
    m.OdulluReklamGosterKalkan();
    watch();
    EXPECT_TRUE(zirh.activeSelf());
    EXPECT_TRUE(pr.immortal);
    EXPECT_TRUE(h.logged("HandleRewardedAdRewarded event received for 10 coins"));
    h.seconds(11.5f);  // as long as the pickup's shield
    EXPECT_FALSE(pr.immortal);
    EXPECT_FALSE(zirh.activeSelf());
}

TEST_F(ReklamManagerTest, NoInterstitialRightAfterARewardedVideo) {
    ReklamManager& m = manager();
    svc->config().interstitialGap = 3;
    h.frames(3);
    m.OdulluReklamGosterBos();
    watch();
    h.frames(10);
    m.GecisReklamıGoster();
    h.frames(1);
    EXPECT_FALSE(svc->coversScreen());
    h.seconds(3);
    m.GecisReklamıGoster();
    h.frames(1);
    EXPECT_TRUE(svc->coversScreen());
}

TEST_F(ReklamManagerTest, EraseAllKeepsReklamSayAndTheKeyReadsOneAgain) {
    ReklamManager& m = manager();
    h.frames(3);
    keys::AltinToplam.set(5);
    ReklamManager::ReklamSay = 7;
    m.KayitlariSil();
    EXPECT_FALSE(keys::AltinToplam.exists());
    EXPECT_FALSE(keys::ReklamSay.exists());
    EXPECT_EQ(keys::ReklamSay.get(), 1);
    EXPECT_EQ(ReklamManager::ReklamSay, 7);
}

TEST_F(ReklamManagerTest, ShieldClickCounterResetsTheAdCounterOnlyAtThree) {
    for (int stored : {0, 2, 3, 4}) {
        SCOPED_TRACE(stored);
        pz::Prefs::deleteAll();
        keys::KalkanTiklamaKayit.set(stored);
        pz::Entity& e = h.engine().createEntity("Buttons");
        auto& b = e.addComponent<OdulButonTiklama>();
        h.engine().awaken(e);
        h.frames(1);
        EXPECT_EQ(b.kalkanTiklamaSayaci, stored);
        EXPECT_EQ(keys::ReklamSayaci.exists(), stored == 3);
        h.engine().destroy(e);
        h.frames(1);
    }
}

TEST_F(ReklamManagerTest, ButtonsWithoutAManagerDoNothing) {
    pz::Entity& e = h.engine().createEntity("Buttons");
    auto& b = e.addComponent<OdulButonTiklama>();
    h.engine().awaken(e);
    h.frames(1);
    b.KalkanTiklama();
    b.OdulluReklamBosTiklama();
    b.Altin20OdulTiklama();
    b.KursunOdulTiklama();
    b.GecisReklamTiklama();
    h.frames(3);
    EXPECT_FALSE(svc->coversScreen());
}

TEST(RewardAmount, PrintsAsTheSdkDoes) {
    EXPECT_EQ(reklam::miktar(10), "10");
    EXPECT_EQ(reklam::miktar(2.5), "2.5");
    EXPECT_EQ(reklam::miktar(0), "0");
}

}  // namespace
