// The gold shop screen: its own balance, one slot per item, the central picture.
#include <gtest/gtest.h>

#include "platform/scene/assets.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "shop/gold_shop.h"
#include "tests/support/harness.h"

using namespace pz;
using pz::test::Harness;

namespace {

const Sprite* pic(const char* n) { return Assets::get<Sprite>(std::string("sprites/hero/") + n + "_idle.png"); }

struct Shop {
    CogaltmaShop* shop;
    Image* centre;
};

Shop shop(Harness& h, int para) {
    Entity& e = h.engine().createEntity("Shop");
    Shop s{&e.addComponent<CogaltmaShop>(), &h.engine().createEntity("Centre").addComponent<Image>()};
    s.shop->Slot = {"ShopSlot", &Templates::get("ShopSlot")};
    s.shop->items = {Itemler("Bir", pic("ali"), 100, false), Itemler("Iki", pic("can"), 250, false)};
    s.shop->ortadakiresim = s.centre;
    s.shop->Para = para;
    h.frames(1);
    return s;
}

Button& slotButton(Shop& s, int i) {
    return *s.shop->entity().children()[i]->findPath("tiklanacak")->getComponent<Button>();
}
std::string slotText(Shop& s, int i) {
    return s.shop->entity().children()[i]->findPath("tiklanacak/Text")->getComponent<Text>()->text;
}

TEST(GoldShop, BuildsOneSlotPerItemAndShowsTheFirstPicture) {
    Harness h;
    Shop s = shop(h, 0);
    ASSERT_EQ(s.shop->entity().children().size(), 2u);
    EXPECT_EQ(s.shop->entity().children()[1]->getComponent<Image>()->sprite, pic("can"));
    EXPECT_EQ(s.centre->sprite, pic("ali"));
}

TEST(GoldShop, PriceEqualToTheBalanceBuysAndAShortBalanceIsLogged) {
    Harness h;
    Shop s = shop(h, 100);
    slotButton(s, 1).click();  // 250 > 100
    EXPECT_TRUE(h.logged("Yetersiz Bakiye"));
    EXPECT_EQ(s.centre->sprite, pic("ali"));
    EXPECT_EQ(s.shop->Para, 100);
    slotButton(s, 0).click();
    EXPECT_EQ(s.shop->Para, 0);
    EXPECT_TRUE(s.shop->items[0].Alinmadurum);
    EXPECT_EQ(slotText(s, 0), "Satın Alındı");
}

TEST(GoldShop, SecondClickOnABoughtItemChargesNothingAndShowsIt) {
    Harness h;
    Shop s = shop(h, 600);
    slotButton(s, 1).click();
    slotButton(s, 0).click();
    EXPECT_EQ(s.shop->Para, 250);
    Log::clear();
    slotButton(s, 1).click();
    EXPECT_EQ(s.shop->Para, 250);
    EXPECT_EQ(s.centre->sprite, pic("can"));
    EXPECT_FALSE(h.logged("Yetersiz"));
}

TEST(GoldShop, ItemsReadFromASceneFileWithErrorsNamed) {
    Harness h;
    ReadContext c;
    c.file = "Market.json";
    c.fieldName = "items[0]";
    Itemler it;
    Codec<Itemler>::read(it, json{{"Isim", "Bir"}, {"Fiyat", 5}, {"Alinmadurum", true}}, c);
    EXPECT_EQ(it.Fiyat, 5);
    EXPECT_TRUE(it.Alinmadurum);
    EXPECT_THROW(Codec<Itemler>::read(it, json{{"Fiyat", "beş"}}, c), LoadError);
    EXPECT_THROW(Codec<Itemler>::read(it, json{{"Fiyatt", 5}}, c), LoadError);
}

}  // namespace
