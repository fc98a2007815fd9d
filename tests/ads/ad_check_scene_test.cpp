// The backup ad manager's diagnostics screen: its labels follow the ads, and its erase-all asks
// first, then erases and loads the screen again by its build number.
#include <gtest/gtest.h>

#include "ads/reklam_manager_yedek.h"
#include "core/save_keys.h"
#include "platform/adservice/ad_service.h"
#include "platform/scene/scene_manager.h"
#include "tests/support/clicker.h"
#include "tests/support/harness.h"

namespace {

using namespace pz;

TEST(AdCheckScene, LabelsFollowTheAdsAndEraseAllAsksFirst) {
    test::HarnessOptions o;
    o.scene = "ReklamYedekTest";
    test::Harness h(o);
    test::Clicker clicker;
    h.engine().addSystem(&clicker);
    auto click = [&](const char* path) {
        clicker.path = path;
        h.frames(2);
    };
    AdService::current()->setFillDelay(0.2);
    h.seconds(0.5f);
    EXPECT_EQ(h.get<Text>("Canvas/OdulluText").text, "Ödüllü Yüklendi");
    EXPECT_EQ(h.get<Text>("Canvas/BannerText").text, "Banner gosterildi");
    click("Canvas/OlmeBtn");
    EXPECT_EQ(h.get<Text>("Canvas/OlmeText").text, "Ölme Sayisi: 1");

    keys::AltinToplam.set(9);
    click("Canvas/SilBtn");
    EXPECT_TRUE(h.at("Canvas/SilPanel").activeSelf());
    EXPECT_TRUE(keys::AltinToplam.exists());  // nothing erased before the answer
    click("Canvas/SilPanel/Evet");
    h.frames(2);
    EXPECT_FALSE(keys::AltinToplam.exists());
    EXPECT_EQ(h.rt().scenes.activeName(), "ReklamYedekTest");
    EXPECT_FALSE(h.at("Canvas/SilPanel").activeSelf());
    // Its build number stays the one after the leaderboard's: later scenes are appended behind it.
    EXPECT_EQ(h.rt().scenes.buildIndexOf("ReklamYedekTest"), h.rt().scenes.buildIndexOf("LeaderBoard") + 1);
    h.engine().removeSystem(&clicker);
}

}  // namespace
