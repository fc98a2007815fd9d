// The menus' gold and fruit totals.
#include <gtest/gtest.h>

#include "core/running_totals.h"
#include "platform/store/prefs.h"
#include "platform/ui/text.h"
#include "shop/altin_ana_menu.h"
#include "tests/support/harness.h"

using namespace pz;
using pz::test::Harness;

namespace {

struct Totals {
    Text* altin;
    Text* fruit;
};

Totals menu(Engine& eng) {
    Entity& e = eng.createEntity("Totals");
    auto& a = e.addComponent<AltinAnaMenu>();
    Totals t{&eng.createEntity("Altin", &e).addComponent<Text>(), &eng.createEntity("Fruit", &e).addComponent<Text>()};
    a.toplamAltin = t.altin;
    a.toplamDua = t.fruit;
    return t;
}

TEST(AltinAnaMenu, LoadsTheStoredTotalsAtStartAndShowsTheRunningOnes) {
    Harness h;
    NinjaTotals::altin = 999;  // stale from an earlier scene
    Prefs::setInt("AltinToplam_KayitDosyasi", 120);
    Prefs::setInt("FruitToplam_KayitDosyasi", 7);
    Totals t = menu(h.engine());
    h.frames(1);
    EXPECT_EQ(NinjaTotals::altin, 120);
    EXPECT_EQ(NinjaTotals::fruit, 7);
    EXPECT_EQ(t.altin->text, "120");
    EXPECT_EQ(t.fruit->text, "7");
    // Shown every frame from the running totals.
    NinjaTotals::altin = 121;
    h.frames(1);
    EXPECT_EQ(t.altin->text, "121");
}

TEST(AltinAnaMenu, FreshStoreShowsZeros) {
    Harness h;
    Totals t = menu(h.engine());
    h.frames(1);
    EXPECT_EQ(t.altin->text, "0");
    EXPECT_EQ(t.fruit->text, "0");
}

TEST(AltinAnaMenu, AStoreChangeElsewhereShowsWhenTheScreenStartsAgain) {
    Harness h;
    Prefs::setInt("AltinToplam_KayitDosyasi", 300);
    Totals t = menu(h.engine());
    h.frames(1);
    // A skin purchase writes the stored total from the stored value.
    Prefs::setInt("AltinToplam_KayitDosyasi", Prefs::getInt("AltinToplam_KayitDosyasi") - 250);
    h.engine().destroyImmediate(*t.altin->entity().parent());
    Totals again = menu(h.engine());
    h.frames(1);
    EXPECT_EQ(again.altin->text, "50");
}

}  // namespace
