// The shipped shop screens as a player reads them: prices in both currencies with their
// pictures, what is owned and what is worn, what a refused purchase lacks (never over a
// button), the shops' run-time words on either side of the language switch, and the
// game-over panel's account of the run. Pictures go to build/screens at both window sizes.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/save_keys.h"
#include "core/text_table.h"
#include "flying/ninja.h"
#include "platform/adservice/ad_service.h"
#include "platform/engine/entity.h"
#include "platform/render/camera_math.h"
#include "platform/render/renderer.h"
#include "platform/render/sprite.h"
#include "platform/store/prefs.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"
#include "tests/support/harness.h"

using namespace pz;
using pz::test::Harness;
using pz::test::HarnessOptions;

namespace {

const char* kSkins[] = {"Ninja", "Ali", "MaskMan", "Can"};

struct Size {
    int w, h;
};
const Size kSizes[] = {{1280, 720}, {800, 600}};

HarnessOptions sized(Size s) {
    HarnessOptions o;
    o.width = s.w;
    o.height = s.h;
    return o;
}

void shot(const std::string& name, Size s) {
    std::filesystem::create_directories(PZ_BINARY_DIR "/screens");
    const std::string png =
        PZ_BINARY_DIR "/screens/" + name + "_" + std::to_string(s.w) + "x" + std::to_string(s.h) + ".png";
    Renderer::current()->screenshot(png);
    EXPECT_GT(std::filesystem::file_size(png), 5000u) << png;
}

bool overlaps(const Rect& a, const Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

std::string card(const char* skin, const char* rest) { return std::string("Canvas/SkinPanel/") + skin + "/" + rest; }

// The Market with its skin panel open, as the door opens it.
void openSkinPanel(Harness& h) {
    h.loadScene("Market");
    h.frames(1);
    h.at("Canvas/SkinPanel").setActive(true);
    h.frames(2);
}

TEST(ShopPanels, SkinCardsShowPricesOwnershipAndTheWornSkin) {
    for (Size s : kSizes) {
        SCOPED_TRACE(s.w);
        Harness h(sized(s));
        keys::AltinToplam.set(100);
        keys::FruitToplam.set(3);
        Prefs::setInt("Alindi", 1);
        Prefs::setInt("AlindiKarakter", 1);
        Prefs::setInt("AlindiBlue", 1);
        Prefs::setInt("AlindiKarakterBlue", 1);
        keys::PlayerSelected.set("MaskMan");
        openSkinPanel(h);

        const char* captions[] = {"select", "select", "worn", "market_buy"};
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(kSkins[i]);
            EXPECT_EQ(h.get<Text>(card(kSkins[i], "Buton/Text")).text, texts::yazi("shop", captions[i]));
            EXPECT_EQ(h.at(card(kSkins[i], "Secili")).activeSelf(), i == 2);
        }
        EXPECT_EQ(h.get<Text>(card("Ali", "Durum")).text, texts::yazi("shop", "bought"));
        EXPECT_EQ(h.get<Text>(card("Can", "Durum")).text, "");
        // Both currencies, each with its picture and its word; fruit is the apple.
        EXPECT_EQ(h.get<Text>(card("Can", "FiyatGold/Tutar")).text, "700");
        EXPECT_EQ(h.get<Text>(card("Can", "FiyatFruit/Tutar")).text, "45");
        EXPECT_EQ(h.get<Text>(card("Can", "FiyatFruit/Birim")).text, "Meyve");
        EXPECT_EQ(h.get<Image>(card("Can", "FiyatFruit/Icon")).sprite->path, "sprites/ui/icon_fruit.png");
        EXPECT_EQ(h.get<Image>("Canvas/Totals/FruitIcon").sprite->path, "sprites/ui/icon_fruit.png");
        shot("market_skin_panel", s);

        // Too little of both: the notice says how much of each, below every button.
        ASSERT_TRUE(h.get<Button>(card("Can", "Buton")).click());
        h.frames(1);
        ASSERT_TRUE(h.at("Canvas/BakiyeYok").activeSelf());
        EXPECT_EQ(h.get<Text>("Canvas/BakiyeYok/Text").text, "600 altın ve 42 meyve daha gerekli");
        const Rect notice = h.rt().ui().rectOf(h.at("Canvas/BakiyeYok"));
        for (const char* skin : kSkins)
            EXPECT_FALSE(overlaps(notice, h.rt().ui().rectOf(h.at(card(skin, "Buton"))))) << skin;
        shot("market_purchase_refused", s);
        EXPECT_EQ(keys::AltinToplam.get(), 100);
    }
}

TEST(ShopPanels, TheNoticeNamesWhatIsMissing) {
    struct Case {
        int gold, fruit;
        const char* skin;
        std::string said;
    } cases[] = {
        {0, 100, "Ali", "300 altın daha gerekli"},
        {1000, 14, "Ali", "1 meyve daha gerekli"},
        {499, 0, "MaskMan", "1 altın ve 25 meyve daha gerekli"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.said);
        Harness h;
        keys::AltinToplam.set(c.gold);
        keys::FruitToplam.set(c.fruit);
        openSkinPanel(h);
        ASSERT_TRUE(h.get<Button>(card(c.skin, "Buton")).click());
        h.frames(1);
        EXPECT_EQ(h.get<Text>("Canvas/BakiyeYok/Text").text, c.said);
        h.seconds(1.6f);
        EXPECT_FALSE(h.at("Canvas/BakiyeYok").activeSelf());
    }
}

TEST(ShopPanels, TheSkinDoorIsAShortWalkAway) {
    HarnessOptions o;
    o.scene = "Market";
    o.inputScript = PZ_TEST_DIR "/data/walk_to_skin_door.txt";  // right from 0.3 s
    Harness h(o);
    float t = 0;
    for (; t < 5 && !h.at("Canvas/SkinPanel").activeSelf(); t += 0.05f) h.seconds(0.05f);
    EXPECT_TRUE(h.at("Canvas/SkinPanel").activeSelf());
    EXPECT_LT(t - 0.3f, 2.0f) << "seconds of walking to the skin door";
}

TEST(ShopPanels, AFreshStoreWearsTheFreeSkin) {
    Harness h;
    openSkinPanel(h);
    EXPECT_EQ(h.get<Text>(card("Ninja", "Buton/Text")).text, texts::yazi("shop", "worn"));
    EXPECT_TRUE(h.at(card("Ninja", "Secili")).activeSelf());
    EXPECT_EQ(h.get<Text>(card("Ali", "Buton/Text")).text, texts::yazi("shop", "market_buy"));
}

TEST(ShopPanels, RunTimeWordsFollowTheChosenLanguage) {
    struct Case {
        const char* dil;
        const char *bought, *money, *price, *sold, *missing, *selected, *select;
    } cases[] = {
        {"", "ALINDI", "Para: 3$", "Fiyat: 5$", "Satıldı!", "2$ daha gerekli", "Seçildi", "Seç"},
        {"Turkcesi", "ALINDI", "Para: 3$", "Fiyat: 5$", "Satıldı!", "2$ daha gerekli", "Seçildi", "Seç"},
        {"Ingilizcesi", "BUYED", "Money: 3$", "Price: 5$", "Sold!", "2$ more needed", "Selected", "Select"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dil);
        Harness h;
        keys::Dil.set(c.dil);
        Prefs::setInt("Alindi", 1);
        Prefs::setInt("AlindiKarakter", 1);
        Prefs::setInt("AlindiKarakterCan", 1);
        openSkinPanel(h);
        EXPECT_EQ(h.get<Text>(card("Ali", "Durum")).text, c.bought);
        EXPECT_EQ(h.get<Text>(card("Can", "Durum")).text, c.bought);

        keys::MoneyAmount.set(3);
        h.loadScene("ShopAlex");
        h.frames(2);
        EXPECT_EQ(h.get<Text>("Canvas/Money").text, c.money);
        EXPECT_EQ(h.get<Text>("Canvas/Price").text, c.price);
        EXPECT_EQ(h.get<Text>("Canvas/Eksik").text, c.missing);
        EXPECT_FALSE(h.get<Button>("Canvas/BuyBtn").interactable);
        // Sold on an earlier visit: the label says so at once.
        keys::IsRifleSold.set(1);
        h.loadScene("ShopAlex");
        h.frames(2);
        EXPECT_EQ(h.get<Text>("Canvas/Price").text, c.sold);
        EXPECT_EQ(h.get<Text>("Canvas/Eksik").text, "");

        h.loadScene("Menu");
        h.frames(2);
        EXPECT_EQ(h.get<Text>("Canvas/Karakterler/0/Durum").text, c.selected);
        EXPECT_EQ(h.get<Text>("Canvas/Karakterler/1/Durum").text, c.select);

        // The play scene's money label, beside the rifle.
        h.loadScene("1");
        h.frames(2);
        EXPECT_EQ(h.get<Text>("Canvas/Hud/MoneyText").text, c.money);
    }
}

TEST(ShopPanels, CatalogueSaysWhatCoinsAreMissingAndWhichCharactersAreOwned) {
    for (Size s : kSizes) {
        SCOPED_TRACE(s.w);
        Harness h(sized(s));
        keys::Coin.set(100);
        Prefs::setInt("KarakterAlindi3", 1);
        h.loadScene("Menu");
        h.frames(2);
        EXPECT_EQ(h.get<Text>("Canvas/Karakterler/3/Buton/Text").text, texts::yazi("shop", "owned"));
        EXPECT_EQ(h.get<Text>("Canvas/Karakterler/2/Buton/Text").text, "250");
        EXPECT_EQ(h.get<Text>("Canvas/Karakterler/2/Fiyat/Tutar").text, "250");
        // Paying the exact balance is refused; a single coin more and it goes through.
        ASSERT_TRUE(h.get<Button>("Canvas/Karakterler/1/Buton").click());
        h.frames(1);
        ASSERT_TRUE(h.at("Canvas/BakiyeYok").activeSelf());
        EXPECT_EQ(h.get<Text>("Canvas/BakiyeYok/Text").text, "1 jeton daha gerekli");
        EXPECT_EQ(keys::Coin.get(), 100);
        const Rect notice = h.rt().ui().rectOf(h.at("Canvas/BakiyeYok"));
        for (const UISystem::Node& n : h.rt().ui().layout())
            if (n.entity->getComponent<Button>()) {
                EXPECT_FALSE(overlaps(notice, n.rect)) << n.entity->path();
            }
        shot("menu_purchase_refused", s);
        h.seconds(1.6f);
        EXPECT_FALSE(h.at("Canvas/BakiyeYok").activeSelf());
    }
}

TEST(ShopPanels, ItemShopShowsPricesAndBalanceAndWhatARefusalLacks) {
    Harness h;
    h.loadScene("Market");
    h.frames(1);
    h.at("Canvas/MarketPanel").setActive(true);
    h.frames(2);
    std::vector<Entity*> slots;
    for (const EntityRef& c : h.at("Canvas/MarketPanel").children())
        if (c.get() && c->findPath("tiklanacak")) slots.push_back(c.get());
    ASSERT_EQ(slots.size(), 3u);
    EXPECT_EQ(slots[2]->findPath("Fiyat")->getComponent<Text>()->text, "Fiyat: 400");
    EXPECT_EQ(h.get<Text>("Canvas/MarketPanel/Bakiye").text, "Bakiye: 500");
    ASSERT_TRUE(slots[2]->findPath("tiklanacak")->getComponent<Button>()->click());
    h.frames(1);
    EXPECT_EQ(h.get<Text>("Canvas/MarketPanel/Bakiye").text, "Bakiye: 100");
    EXPECT_FALSE(h.at("Canvas/BakiyeYok").activeSelf());
    ASSERT_TRUE(slots[1]->findPath("tiklanacak")->getComponent<Button>()->click());
    h.frames(1);
    ASSERT_TRUE(h.at("Canvas/BakiyeYok").activeSelf());
    EXPECT_EQ(h.get<Text>("Canvas/BakiyeYok/Text").text, "100 bakiye daha gerekli");
    EXPECT_TRUE(h.logged("Yetersiz Bakiye"));
    const Rect notice = h.rt().ui().rectOf(h.at("Canvas/BakiyeYok"));
    for (Entity* slot : slots) EXPECT_FALSE(overlaps(notice, h.rt().ui().rectOf(*slot->findPath("tiklanacak"))));
    h.seconds(1.6f);
    EXPECT_FALSE(h.at("Canvas/BakiyeYok").activeSelf());
}

TEST(ShopPanels, GameOverPanelGivesTheRunAndTheBestClearOfTheBanner) {
    for (Size s : kSizes) {
        SCOPED_TRACE(s.w);
        Harness h(sized(s));
        keys::LevelSonuHighAltiin.set(4);
        h.loadScene("1");
        h.seconds(4.5f);
        auto& ninja = h.get<Ninja>("Ninja");
        ninja.levelAltiin = 7;
        ninja.levelFruit = 2;
        // No flap: the hero falls to the floor and the run ends.
        for (int i = 0; i < 60 * 12 && !h.at("Canvas/GameOverPanel").activeSelf(); ++i) h.frames(1);
        ASSERT_TRUE(h.at("Canvas/GameOverPanel").activeSelf());
        h.seconds(1.5f);
        EXPECT_EQ(h.get<Text>("Canvas/GameOverPanel/AltinText").text, "7");
        EXPECT_EQ(h.get<Text>("Canvas/GameOverPanel/FruitText").text, "2");
        EXPECT_EQ(h.get<Text>("Canvas/GameOverPanel/HighText").text, "4");
        ASSERT_NE(AdService::current(), nullptr);
        auto banners = AdService::current()->visibleBanners();
        ASSERT_FALSE(banners.empty()) << "the banner is up";
        const Renderer& r = *Renderer::current();
        const AdRect b = AdService::bannerRect(*banners[0], float(r.width()), float(r.height()));
        const Rect panel = h.rt().ui().rectOf(h.at("Canvas/GameOverPanel"));
        EXPECT_FALSE(overlaps(panel, Rect{b.x, b.y, b.w, b.h}))
            << "panel " << panel.y << "+" << panel.h << ", banner from " << b.y;
        shot("game_over_panel", s);
    }
}

}  // namespace
