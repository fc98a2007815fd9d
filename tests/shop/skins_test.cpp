// Skin doors and skin selectors: buying with the stored totals, choosing an owned skin, the
// low-balance notice, and the selectors dressing a hero from "PlayerSelected".
#include <gtest/gtest.h>

#include <limits>

#include "core/running_totals.h"
#include "platform/anim/animator.h"
#include "platform/engine/fault_points.h"
#include "platform/physics/box_collider2d.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/assets.h"
#include "platform/store/prefs.h"
#include "platform/store/store.h"
#include "shop/skin_doors.h"
#include "shop/skin_select.h"
#include "tests/support/harness.h"

using namespace pz;
using pz::test::Harness;

namespace {

const char* kSkins[] = {"ninja", "maskman", "ali", "can"};

const Sprite* skinSprite(int slot) {
    return Assets::get<Sprite>(std::string("sprites/hero/") + kSkins[slot] + "_idle.png");
}

template <class Selector>
Selector& hero(Engine& eng, int slots = 4) {
    Entity& e = eng.createEntity("Hero");
    e.tag = "Player";
    auto& r = e.addComponent<SpriteRenderer>();
    auto& a = e.addComponent<Animator>();
    auto& s = e.addComponent<Selector>();
    s.spriteRenderer = &r;
    s.anim = &a;
    for (int i = 0; i < slots; ++i) {
        s.playersRenderer.push_back(skinSprite(i));
        s.playersController.push_back(Assets::get<AnimatorController>(std::string("anim/hero_") + kSkins[i] + ".json"));
    }
    return s;
}

const Sprite* worn(PlayerSelect& s) { return s.spriteRenderer->sprite; }

struct Door {
    ChangeDoorSkins* door;
    Entity* panel;
    Entity* notice;
    Text* aliLabel;
    PlayerSelect* player;
};

Door door(Harness& h) {
    Engine& eng = h.engine();
    Door d{};
    d.player = &hero<PlayerSelect>(eng);
    Entity& e = eng.createEntity("Door");
    d.door = &e.addComponent<ChangeDoorSkins>();
    d.panel = &eng.createEntity("Panel");
    d.panel->setActive(false);
    d.notice = &eng.createEntity("Notice");
    d.notice->setActive(false);
    d.aliLabel = &eng.createEntity("AliLabel").addComponent<Text>();
    d.door->PlayerSecPanel = EntityRef(d.panel);
    d.door->BakiyeYokYazi = EntityRef(d.notice);
    d.door->SecildiText = d.aliLabel;
    d.door->player = EntityRef(&d.player->entity());
    h.frames(1);
    return d;
}

TEST(Skins, FreshStoreKeepsEverySelectorsSceneSkin) {
    Harness h;
    auto& four = hero<PlayerSelect>(h.engine());
    auto& three = hero<PlayerSelect2>(h.engine(), 3);
    const Sprite* scene = skinSprite(3);
    four.spriteRenderer->sprite = scene;
    three.spriteRenderer->sprite = scene;
    h.frames(1);
    EXPECT_EQ(worn(four), scene);
    EXPECT_EQ(worn(three), scene);
}

TEST(Skins, StoredNameMapsToItsSlotOnEachSelector) {
    // Slot order is Ninja, MaskMan, Ali, Can; the three-skin selector knows no "Can".
    struct Case {
        const char* stored;
        int four, three;  // expected slot, -1: unchanged
    } cases[] = {{"Ninja", 0, 0}, {"MaskMan", 1, 1}, {"Ali", 2, 2}, {"Can", 3, -1}, {"ali", -1, -1}, {"Kedi", -1, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        Harness h;
        Prefs::setString("PlayerSelected", c.stored);
        auto& four = hero<PlayerSelect>(h.engine());
        auto& three = hero<PlayerSelect2>(h.engine(), 3);
        h.frames(1);
        EXPECT_EQ(worn(four), c.four < 0 ? nullptr : skinSprite(c.four));
        EXPECT_EQ(worn(three), c.three < 0 ? nullptr : skinSprite(c.three));
        if (c.four >= 0) {
            EXPECT_EQ(four.anim->controller, four.playersController[c.four]);
        }
    }
}

TEST(Skins, FixedSkinIgnoresTheStoredChoice) {
    Harness h;
    Prefs::setString("PlayerSelected", "Can");
    auto& s = hero<PlayerSelect>(h.engine());
    s.enableSelectCharecter = true;
    s.playerSelected = PlayerSelect::Player::Ali;  // enumeration 1, slot 2
    auto& s2 = hero<PlayerSelect2>(h.engine(), 3);
    s2.enableSelectCharecter = true;
    s2.playerSelected = PlayerSelect::Player::Can;
    h.frames(1);
    EXPECT_EQ(worn(s), skinSprite(2));
    EXPECT_EQ(worn(s2), nullptr);
}

TEST(Skins, DoorBuysOrChoosesOnTheStoredTotals) {
    struct Case {
        const char* skin;
        int gold, fruit;
        bool owned;
        int goldAfter, fruitAfter;
        bool chosen;
    } cases[] = {
        {"Ali", 300, 15, false, 0, 0, true},          // equal to the price is enough
        {"Ali", 299, 100, false, 299, 100, false},    // one gold short
        {"Ali", 1000, 14, false, 1000, 14, false},    // one fruit short
        {"MaskMan", 2000, 10, true, 2000, 10, true},  // owned: chosen free
        {"MaskMan", 500, 25, false, 0, 0, true},
        {"Can", 700, 45, false, 0, 0, true},
        {"Can", 0, 0, true, 0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.skin) + " " + std::to_string(c.gold) + "/" + std::to_string(c.fruit));
        Harness h;
        Prefs::setInt("AltinToplam_KayitDosyasi", c.gold);
        Prefs::setInt("FruitToplam_KayitDosyasi", c.fruit);
        std::string key = std::string("AlindiKarakter") + (c.skin == std::string("Ali")       ? ""
                                                           : c.skin == std::string("MaskMan") ? "Blue"
                                                                                              : "Can");
        if (c.owned) Prefs::setInt(key, 1);
        Door d = door(h);
        NinjaTotals::altin = c.gold;  // loaded at start
        ASSERT_EQ(NinjaTotals::altin, Prefs::getInt("AltinToplam_KayitDosyasi"));
        std::string skin = c.skin;
        if (skin == "Ali") d.door->SetPlayerAli();
        if (skin == "MaskMan") d.door->SetPlayerMaskMan();
        if (skin == "Can") d.door->SetPlayerCan();
        h.frames(1);
        EXPECT_EQ(Prefs::getInt("AltinToplam_KayitDosyasi"), c.goldAfter);
        EXPECT_EQ(Prefs::getInt("FruitToplam_KayitDosyasi"), c.fruitAfter);
        // Stored totals and the running copies move together.
        EXPECT_EQ(NinjaTotals::altin, c.goldAfter);
        EXPECT_EQ(NinjaTotals::fruit, c.fruitAfter);
        EXPECT_EQ(Prefs::getString("PlayerSelected"), c.chosen ? skin : "");
        EXPECT_EQ(Prefs::getInt(key), c.chosen ? 1 : 0);
        EXPECT_EQ(d.notice->activeSelf(), !c.chosen);
        if (skin == "Ali") {
            EXPECT_EQ(d.aliLabel->text, c.chosen ? "BUYED" : "");
        }
        if (c.chosen) {
            EXPECT_NE(worn(*d.player), nullptr);
        }
    }
}

// The door writes its six owned flags every frame: once they are stored, a frame costs the store
// nothing. A purchase whose commit fails charges nothing and owns nothing, in memory too.
TEST(Skins, DoorFramesDoNoStoreWorkAndAFailedPurchaseCommitChangesNothing) {
    Harness h;
    Prefs::setInt("AltinToplam_KayitDosyasi", 300);
    Prefs::setInt("FruitToplam_KayitDosyasi", 15);
    Door d = door(h);
    h.frames(2);
    const uint64_t before = h.store().statements();
    h.frames(30);
    EXPECT_EQ(h.store().statements(), before);

    faults::arm(faults::kStoreBeforeCommit, faults::Action::fail);
    d.door->SetPlayerAli();
    faults::disarm();
    h.frames(2);
    EXPECT_EQ(Prefs::getInt("AltinToplam_KayitDosyasi"), 300);
    EXPECT_EQ(Prefs::getInt("AlindiKarakter"), 0);
    EXPECT_EQ(d.door->AlindiKarakter, 0);
    EXPECT_EQ(Prefs::getString("PlayerSelected"), "");
    // The next press buys, in one transaction: BEGIN, five writes, COMMIT.
    const uint64_t beforeBuy = h.store().statements();
    d.door->SetPlayerAli();
    EXPECT_EQ(h.store().statements() - beforeBuy, 7u);
    h.frames(2);
    EXPECT_EQ(Prefs::getInt("AltinToplam_KayitDosyasi"), 0);
    EXPECT_EQ(Prefs::getInt("AlindiKarakter"), 1);
    EXPECT_EQ(Prefs::getString("PlayerSelected"), "Ali");
}

TEST(Skins, EachRefusedPressHidesTheNoticeAtTheEarliestPendingHide) {
    Harness h;
    Door d = door(h);
    d.door->SetPlayerAli();
    h.seconds(1.0f);
    d.door->SetPlayerAli();
    EXPECT_TRUE(d.notice->activeSelf());
    h.seconds(0.6f);  // 1.6 s after the first press
    EXPECT_FALSE(d.notice->activeSelf());
    EXPECT_EQ(Prefs::getString("PlayerSelected"), "");
}

TEST(Skins, DoorZoneOpensThePanelOnlyForThePlayer) {
    Harness h;
    Door d = door(h);
    Entity& rock = h.engine().createEntity("Rock");
    auto& rockCol = rock.addComponent<BoxCollider2D>();
    Entity& ninja = d.player->entity();
    auto& heroCol = ninja.addComponent<BoxCollider2D>();
    d.door->onTriggerBegin(rockCol);
    EXPECT_FALSE(d.panel->activeSelf());
    d.door->onTriggerBegin(heroCol);
    EXPECT_TRUE(d.panel->activeSelf());
    EXPECT_TRUE(d.door->inDoor);
    d.door->onTriggerEnd(rockCol);
    EXPECT_TRUE(d.panel->activeSelf());
    d.door->onTriggerEnd(heroCol);
    EXPECT_FALSE(d.panel->activeSelf());
    EXPECT_FALSE(d.door->inDoor);

    auto& side = h.engine().createEntity("Side").addComponent<MarketSolKapi>();
    Entity& market = h.engine().createEntity("MarketPanel");
    market.setActive(false);
    side.MarketSecPanel = EntityRef(&market);
    side.onTriggerBegin(heroCol);
    EXPECT_TRUE(market.activeSelf());
    EXPECT_TRUE(side.maarket);
    side.onTriggerEnd(heroCol);
    EXPECT_FALSE(market.activeSelf());
}

TEST(Skins, SimpleDoorSellsAliForGoldAloneAndReselectsItWhenOwned) {
    Harness h;
    Prefs::setInt("AltinToplam_KayitDosyasi", 600);
    Prefs::setInt("FruitToplam_KayitDosyasi", 9);
    NinjaTotals::altin = 600;
    auto& player = hero<PlayerSelect>(h.engine());
    auto& d = h.engine().createEntity("Door2").addComponent<ChangeDoorSkins2>();
    Entity& panel = h.engine().createEntity("Panel");
    d.PlayerSecPanel = EntityRef(&panel);
    d.player = EntityRef(&player.entity());
    h.frames(1);
    d.SetPlayerAli();
    h.frames(1);
    EXPECT_EQ(Prefs::getInt("AltinToplam_KayitDosyasi"), 0);
    EXPECT_EQ(Prefs::getInt("FruitToplam_KayitDosyasi"), 9);
    EXPECT_EQ(NinjaTotals::altin, 600);  // this door leaves the running copy alone
    EXPECT_EQ(Prefs::getString("PlayerSelected"), "Ali");
    EXPECT_EQ(Prefs::getInt("Alindi"), 1);
    EXPECT_FALSE(panel.activeSelf());
    EXPECT_EQ(worn(player), skinSprite(2));

    // Owned: another skin, then Ali again, chosen without charge.
    d.SetPlayerMaskMan();
    EXPECT_EQ(Prefs::getString("PlayerSelected"), "MaskMan");
    d.SetPlayerAli();
    EXPECT_EQ(Prefs::getString("PlayerSelected"), "Ali");
    EXPECT_EQ(Prefs::getInt("AltinToplam_KayitDosyasi"), 0);
}

TEST(Skins, SimpleDoorWithTooLittleGoldDoesNothing) {
    Harness h2;
    Prefs::setInt("AltinToplam_KayitDosyasi", 599);
    auto& d2 = h2.engine().createEntity("Door2").addComponent<ChangeDoorSkins2>();
    h2.frames(1);
    d2.SetPlayerAli();
    h2.frames(1);
    EXPECT_EQ(Prefs::getInt("AltinToplam_KayitDosyasi"), 599);
    EXPECT_EQ(Prefs::getInt("AlindiKarakter"), 0);
}

}  // namespace

namespace {

// Stored totals at either end of int: a purchase from -2^31 is refused and its shortfall shows
// as a count, not a wrapped negative; one from the top charges exactly.
TEST(Skins, StoredTotalsAtTheEndsOfIntNeitherWrapNorOverflow) {
    const int top = std::numeric_limits<int>::max(), bottom = std::numeric_limits<int>::min();
    for (const int start : {top - 1, bottom}) {
        SCOPED_TRACE(start);
        Harness h;
        Prefs::setInt("AltinToplam_KayitDosyasi", start);
        Prefs::setInt("FruitToplam_KayitDosyasi", start);
        Door d = door(h);
        Text& shortfall = h.engine().createEntity("Shortfall").addComponent<Text>();
        d.door->BakiyeYokMetni = &shortfall;
        NinjaTotals::altin = NinjaTotals::fruit = start;
        d.door->SetPlayerAli();
        h.frames(1);
        const bool bought = start == top - 1;
        EXPECT_EQ(Prefs::getInt("AltinToplam_KayitDosyasi"), bought ? start - 300 : start);
        EXPECT_EQ(Prefs::getInt("FruitToplam_KayitDosyasi"), bought ? start - 15 : start);
        EXPECT_EQ(NinjaTotals::altin, bought ? start - 300 : start);
        EXPECT_EQ(shortfall.text.find('-'), std::string::npos) << shortfall.text;
    }
}

}  // namespace
