// The character catalogue and the rifle shop, on their stored keys.
#include <gtest/gtest.h>

#include <limits>

#include "core/running_totals.h"
#include "core/text_table.h"
#include "platform/engine/time.h"
#include "platform/scene/loader.h"
#include "platform/store/prefs.h"
#include "shop/character_catalogue.h"
#include "shop/rifle_shop.h"
#include "tests/support/harness.h"

using namespace pz;
using pz::test::Harness;

namespace {

struct Entry {
    ShopDetailPage* page;
    ButtonController* ctrl;
    Text* label;
};

Entry entry(Engine& eng, int id, int price) {
    Entity& e = eng.createEntity("Entry" + std::to_string(id));
    Entry x{&e.addComponent<ShopDetailPage>(), nullptr, &eng.createEntity("Text", &e).addComponent<Text>()};
    x.page->id = id;
    x.page->price = price;
    x.page->playerDataDetail = "Karakter" + std::to_string(id);
    e.addComponent<ButtonPurchase>();
    e.addComponent<ButtonSelect>();
    x.ctrl = &e.addComponent<ButtonController>();
    x.ctrl->txtButton = x.label;
    return x;
}

TEST(Catalogue, PurchaseNeedsMoreCoinsThanThePrice) {
    struct Case {
        int coins;
        bool bought;
    } cases[] = {{99, false}, {100, false}, {101, true}, {5000, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.coins);
        Harness h;
        Prefs::setInt("Coin", c.coins);
        Entry e = entry(h.engine(), 2, 100);
        h.frames(1);
        EXPECT_EQ(e.label->text, "100");
        e.ctrl->BtnController();
        h.frames(1);
        EXPECT_EQ(Prefs::getInt("Coin"), c.bought ? c.coins - 100 : c.coins);
        EXPECT_EQ(Prefs::getInt("PlayerID"), c.bought ? 2 : 0);
        EXPECT_EQ(Prefs::getInt("Karakter2"), c.bought ? 1 : 0);
        EXPECT_EQ(e.page->isBought, c.bought ? 1 : 0);
    }
}

TEST(Catalogue, OwnedEntrySelectsWithoutChargingAndSaysItIsOwned) {
    Harness h;
    Prefs::setInt("Coin", 500);
    Prefs::setInt("Karakter1", 1);
    Entry e = entry(h.engine(), 1, 100);
    h.frames(1);
    EXPECT_EQ(e.label->text, texts::yazi("shop", "owned"));
    e.ctrl->BtnController();
    EXPECT_EQ(Prefs::getInt("PlayerID"), 1);
    EXPECT_EQ(Prefs::getInt("Coin"), 500);
    e.page->entity().getComponent<ButtonSelect>()->BtnDefaultPlayerSelector();
    EXPECT_EQ(Prefs::getInt("PlayerID"), 0);
    // A flag that is neither 0 nor 1 does nothing.
    Prefs::setInt("Karakter1", 7);
    h.frames(1);
    e.ctrl->BtnController();
    EXPECT_EQ(Prefs::getInt("PlayerID"), 0);
}

TEST(Catalogue, LabelsAndCreatorFollowPlayerIdWithUnknownIdsFallingBackToZero) {
    struct Case {
        int stored;  // -1: absent
        int shown;
        bool logged;
    } cases[] = {{-1, 0, false}, {2, 2, false}, {3, 0, true}, {-4, 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        Harness h;
        if (c.stored != -1) Prefs::setInt("PlayerID", c.stored);
        Entity& root = h.engine().createEntity("Catalogue");
        auto& tm = root.addComponent<TextManager>();
        for (int i = 0; i < 3; ++i) tm.texts.push_back(&h.engine().createEntity("L", &root).addComponent<Text>());
        auto& pc = h.engine().createEntity("Creator").addComponent<PlayerCreator>();
        for (const char* t : {"Altin", "Fruit2", "CoinScript"}) pc.playerTemplates.push_back({t, &Templates::get(t)});
        h.frames(1);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(tm.texts[i]->text, i == c.shown ? "Selected" : "Select");
        EXPECT_EQ(pc.id, c.shown);
        ASSERT_EQ(pc.entity().children().size(), 1u);
        EXPECT_EQ(pc.entity().children()[0]->name, pc.playerTemplates[c.shown].tmpl->root["name"].get<std::string>());
        EXPECT_EQ(h.logged("is not a character; using 0"), c.logged);
    }
}

TEST(Catalogue, ResetErasesTheStoreOnlyOnceConfirmed) {
    Harness h;
    Prefs::setInt("Coin", 50);
    Prefs::setString("NickName_KayitDosyasi", "Ayşe");
    auto& r = h.engine().createEntity("Reset").addComponent<ButtonReset>();
    Entity& ask = h.engine().createEntity("Onay");
    ask.setActive(false);
    r.onayPanel = EntityRef(&ask);
    r.BtnReset();
    EXPECT_TRUE(ask.activeSelf());
    r.BtnResetVazgec();
    EXPECT_EQ(Prefs::getInt("Coin"), 50);
    r.BtnReset();
    r.BtnResetOnay();
    EXPECT_FALSE(Prefs::hasKey("Coin"));
    EXPECT_FALSE(Prefs::hasKey("NickName_KayitDosyasi"));
    EXPECT_FALSE(ask.activeSelf());
}

struct RifleShop {
    ShopControlScript* shop;
    Button* buy;
    Text* money;
    Text* price;
};

RifleShop rifleShop(Harness& h) {
    Engine& eng = h.engine();
    Entity& e = eng.createEntity("Shop");
    RifleShop s{&e.addComponent<ShopControlScript>(), &eng.createEntity("Buy").addComponent<Button>(),
                &eng.createEntity("Money").addComponent<Text>(), &eng.createEntity("Price").addComponent<Text>()};
    s.shop->buyButton = s.buy;
    s.shop->moneyAmountText = s.money;
    s.shop->riflePrice = s.price;
    h.frames(1);
    return s;
}

TEST(RifleShop, BuyButtonNeedsFiveMoneyAndNoRifle) {
    struct Case {
        int money, sold;
        bool interactable;
    } cases[] = {{4, 0, false}, {5, 0, true}, {50, 0, true}, {50, 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.money);
        Harness h;
        Prefs::setInt("MoneyAmount", c.money);
        Prefs::setInt("IsRifleSold", c.sold);
        RifleShop s = rifleShop(h);
        EXPECT_EQ(s.buy->interactable, c.interactable);
        EXPECT_EQ(s.money->text, "Money: " + std::to_string(c.money) + "$");
        // A press that slips past the button (a frame-old state) charges nothing.
        if (!c.interactable) {
            s.shop->buyRifle();
            EXPECT_EQ(Prefs::getInt("MoneyAmount"), c.money);
            EXPECT_EQ(Prefs::getInt("IsRifleSold"), c.sold);
        }
    }
}

TEST(RifleShop, BuyingStoresRifleAndMoneyTogetherAndThePlaySceneShowsIt) {
    Harness h;
    Prefs::setInt("MoneyAmount", 5);
    RifleShop s = rifleShop(h);
    s.shop->buyRifle();
    h.frames(1);
    EXPECT_EQ(s.shop->moneyAmount, 0);
    EXPECT_EQ(s.price->text, "Sold!");
    EXPECT_FALSE(s.buy->entity().activeSelf());
    // Stored at once: leaving by any way keeps the rifle paid for.
    EXPECT_EQ(Prefs::getInt("IsRifleSold"), 1);
    EXPECT_EQ(Prefs::getInt("MoneyAmount"), 0);

    Entity& play = h.engine().createEntity("Play");
    auto& g = play.addComponent<GameControlScript>();
    Entity& rifle = h.engine().createEntity("Rifle");
    rifle.setActive(false);
    g.rifle = EntityRef(&rifle);
    g.moneyText = &h.engine().createEntity("MoneyText").addComponent<Text>();
    GameControlTotals::moneyAmount = 99;
    h.frames(1);
    EXPECT_TRUE(rifle.activeSelf());
    EXPECT_EQ(GameControlTotals::moneyAmount, 0);
    EXPECT_EQ(g.moneyText->text, "Money: 0$");
}

TEST(RifleShop, PlaySceneCarriesItsMoneyToTheShop) {
    Harness h;
    Prefs::setInt("MoneyAmount", 3);
    auto& g = h.engine().createEntity("Play").addComponent<GameControlScript>();
    h.frames(1);
    GameControlTotals::moneyAmount += 2;  // two coins picked up
    g.gotoShop();
    EXPECT_EQ(Prefs::getInt("MoneyAmount"), 5);
}

TEST(RifleShop, ResetAfterConfirmationEmptiesTheStoreAndOffersTheRifleAgain) {
    Harness h;
    Prefs::setInt("MoneyAmount", 5);
    RifleShop s = rifleShop(h);
    Entity& ask = h.engine().createEntity("Onay");
    ask.setActive(false);
    s.shop->onayPanel = EntityRef(&ask);
    s.shop->buyRifle();
    s.shop->resetPlayerData();
    EXPECT_TRUE(ask.activeSelf());
    EXPECT_EQ(Prefs::getInt("IsRifleSold"), 1);
    s.shop->resetPlayerDataOnay();
    h.frames(1);
    EXPECT_FALSE(Prefs::hasKey("IsRifleSold"));
    EXPECT_FALSE(Prefs::hasKey("MoneyAmount"));
    EXPECT_EQ(s.price->text, "Fiyat: 5$");
    EXPECT_TRUE(s.buy->entity().activeSelf());
    EXPECT_FALSE(s.buy->interactable);  // no money left
}

}  // namespace

namespace {

// Level "1" is the play scene: a coin riding the sky is money, collected by the hero alone.
TEST(RifleShop, LevelOnesCoinsRaiseTheMoneyTheShopIsPaidWith) {
    Harness h;
    Prefs::setInt("MoneyAmount", 2);
    h.loadScene("1");
    h.frames(2);
    EXPECT_EQ(GameControlTotals::moneyAmount, 2);
    Entity& coin = h.at("Sky/Segment1/Coin3");
    EntityRef ref(&coin);
    h.at("Ninja").transform.setPosition(coin.transform.position());
    Time::timeScale = 1;  // past the start countdown
    h.frames(3);
    EXPECT_FALSE(ref.alive());
    EXPECT_EQ(GameControlTotals::moneyAmount, 3);
    EXPECT_EQ(h.get<Text>("Canvas/Hud/MoneyText").text, "Para: 3$");
    // The other coins were not touched by the course's pieces.
    EXPECT_TRUE(h.at("Sky/Segment1").findPath("Coin4") != nullptr);
}

}  // namespace

namespace {

// Money and coins stored as -2^31: nothing is bought and the shortfall shown is a count, not
// a wrapped negative.
TEST(RifleShop, StoredMoneyAndCoinsAtTheBottomOfIntBuyNothing) {
    const int bottom = std::numeric_limits<int>::min();
    Harness h;
    Prefs::setInt("MoneyAmount", bottom);
    Prefs::setInt("Coin", bottom);
    RifleShop s = rifleShop(h);
    Text& shortfall = h.engine().createEntity("Eksik").addComponent<Text>();
    s.shop->eksikYazi = &shortfall;
    h.frames(1);
    EXPECT_FALSE(s.buy->interactable);
    s.shop->buyRifle();
    EXPECT_EQ(Prefs::getInt("MoneyAmount"), bottom);
    EXPECT_EQ(Prefs::getInt("IsRifleSold"), 0);
    EXPECT_EQ(shortfall.text.find('-'), std::string::npos) << shortfall.text;

    Entry e = entry(h.engine(), 2, 100);
    h.frames(1);
    e.ctrl->BtnController();
    h.frames(1);
    EXPECT_EQ(Prefs::getInt("Coin"), bottom);
    EXPECT_EQ(Prefs::getInt("Karakter2"), 0);
}

}  // namespace
