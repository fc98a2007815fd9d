// GEZI's watch-a-video buttons, pressed as a finger would.
#include <gtest/gtest.h>

#include "ads/reklam_manager.h"
#include "core/notice.h"
#include "core/save_keys.h"
#include "hero/player_repawn.h"
#include "platform/adservice/ad_service.h"
#include "platform/physics/box_collider2d.h"
#include "platform/ui/text.h"
#include "tests/support/clicker.h"
#include "tests/support/harness.h"

namespace {

using namespace pz;
using pz::test::Harness;

class GeziRewards : public ::testing::Test {
  protected:
    pz::test::Clicker clicker;

    void SetUp() override {
        pz::test::HarnessOptions o;
        o.scene = "GEZI";
        h = std::make_unique<Harness>(o);
        h->engine().addSystem(&clicker);
        svc = AdService::current();
        ASSERT_TRUE(svc);
        svc->setFillDelay(0.2);
        svc->config().rewardSeconds = 0.5;
    }
    void TearDown() override { h->engine().removeSystem(&clicker); }

    void click(const std::string& path) {
        clicker.path = path;
        h->frames(1);
    }
    /// The test video: plays to its end, then the viewer closes it (a while after it paid).
    void watchToTheEnd(float seconds = 0.7f) {
        h->frames(2);
        ASSERT_TRUE(svc->coversScreen());
        h->seconds(seconds);
        svc->testPressClose();
        h->frames(3);
        ASSERT_FALSE(svc->coversScreen());
    }

    /// The notice on screen now ("" when none).
    std::string notice() {
        for (Notice* n : h->engine().findAll<Notice>())
            if (n->entity().activeInHierarchy() && n->message.get()) return n->message.get()->text;
        return "";
    }

    std::unique_ptr<Harness> h;
    AdService* svc = nullptr;
};

TEST_F(GeziRewards, ShieldVideoShowsTheShieldAndAnEnemyBulletCostsNoLife) {
    PlayerRepawn* pr = PlayerRepawn::playerRepawn.get();
    ASSERT_TRUE(pr);
    h->seconds(3.5f);  // the start's grace over, the ads loaded
    ASSERT_FALSE(pr->immortal);
    Entity& zirh = h->at("Canvas/Hud/ZirhIcon");
    ASSERT_FALSE(zirh.activeSelf());

    click("Canvas/OdulButonlari/Kalkan");
    watchToTheEnd();
    EXPECT_TRUE(zirh.activeInHierarchy());

    int can = pr->can;
    Entity& bullet = h->engine().createEntity("DusmanKursun");
    bullet.tag = "kursun";
    bullet.transform.setPosition(pr->transform().position());
    auto& box = bullet.addComponent<BoxCollider2D>();
    box.size = {0.3f, 0.3f};
    box.isTrigger = true;
    h->engine().awaken(bullet);
    EntityRef b = bullet.ref();
    h->frames(3);
    EXPECT_FALSE(b.alive()) << "the bullet reached the hero";
    EXPECT_EQ(pr->can, can);
}

TEST_F(GeziRewards, GoldAndBulletVideosPayIntoTheStoreAndTheHud) {
    h->seconds(1.f);
    int gold = keys::AltinToplam.get(), bullets = keys::NinjakursunToplam.get();
    click("Canvas/OdulButonlari/Altin");
    h->seconds(0.3f);  // the gold video loads on demand
    watchToTheEnd();
    EXPECT_EQ(keys::AltinToplam.get(), gold + 20);
    EXPECT_EQ(h->get<Text>("Canvas/Hud/AltinText").text, std::to_string(gold + 20));
    EXPECT_EQ(notice(), "Video ödülü: +20 altın") << "the player sees what the video paid";

    h->seconds(2.f);  // a while later, the bullets, whose card stays up long after it paid
    click("Canvas/OdulButonlari/Kursun");
    h->seconds(0.3f);
    watchToTheEnd(5);
    EXPECT_EQ(keys::NinjakursunToplam.get(), bullets + 5);
    EXPECT_EQ(notice(), "Video ödülü: +5 kurşun");
    h->frames(2);
    EXPECT_EQ(h->get<Text>("Canvas/Hud/KursunText").text, std::to_string(bullets + 5));
}

}  // namespace
