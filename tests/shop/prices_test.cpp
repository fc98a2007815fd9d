// The shops' prices come from assets/shop/prices.json: its values are what a purchase charges,
// and a broken file is refused with the file, the entry and the field named.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/amount_table.h"
#include "platform/scene/assets.h"
#include "platform/store/prefs.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "shop/rifle_shop.h"
#include "shop/skin_doors.h"
#include "tests/support/harness.h"

using namespace pz;
using pz::test::Harness;
using pz::test::TempDir;

namespace {

// An assets folder holding only shop/prices.json with `body`, for as long as it lives (made
// after the harness, which points the assets at the source tree when it boots).
struct PriceFolder {
    TempDir dir;
    std::string before = Assets::root();
    explicit PriceFolder(const std::string& body) {
        std::filesystem::create_directories(dir.path + "/shop");
        std::ofstream(dir.path + "/shop/prices.json") << body;
        Assets::setRoot(dir.path);
    }
    ~PriceFolder() { Assets::setRoot(before); }
};

const char* kCheapPrices = R"({"version": 1,
  "ChangeDoorSkins/Ali": {"gold": 120, "fruit": 3},
  "ChangeDoorSkins/MaskMan": {"gold": 1, "fruit": 1},
  "ChangeDoorSkins/Can": {"gold": 1, "fruit": 1},
  "ChangeDoorSkins2/Ali": {"gold": 40},
  "rifle": {"money": 2}})";

ChangeDoorSkins& door(Harness& h) {
    auto& d = h.engine().createEntity("Door").addComponent<ChangeDoorSkins>();
    h.frames(1);
    return d;
}

}  // namespace

TEST(ShopPrices, TheFilesValuesAreWhatTheShopsCharge) {
    {
        Harness h;
        PriceFolder prices(kCheapPrices);
        Prefs::setInt("AltinToplam_KayitDosyasi", 200);
        Prefs::setInt("FruitToplam_KayitDosyasi", 10);
        door(h).SetPlayerAli();
        EXPECT_EQ(Prefs::getInt("AltinToplam_KayitDosyasi"), 80);
        EXPECT_EQ(Prefs::getInt("FruitToplam_KayitDosyasi"), 7);
        EXPECT_EQ(Prefs::getString("PlayerSelected"), "Ali");
    }
    {
        Harness h;
        PriceFolder prices(kCheapPrices);
        Prefs::setInt("AltinToplam_KayitDosyasi", 100);
        auto& door2 = h.engine().createEntity("Door2").addComponent<ChangeDoorSkins2>();
        h.frames(1);
        door2.SetPlayerAli();
        EXPECT_EQ(Prefs::getInt("AltinToplam_KayitDosyasi"), 60);
    }
    {
        Harness h;
        PriceFolder prices(kCheapPrices);
        Prefs::setInt("MoneyAmount", 3);
        auto& shop = h.engine().createEntity("Shop").addComponent<ShopControlScript>();
        auto& buy = h.engine().createEntity("Buy").addComponent<Button>();
        shop.buyButton = &buy;
        // The label shows the price the file charges, through the text table's pattern.
        std::filesystem::create_directories(prices.dir.path + "/text");
        std::filesystem::copy_file(prices.before + "/text/shop.json", prices.dir.path + "/text/shop.json");
        auto& label = h.engine().createEntity("Price").addComponent<Text>();
        shop.riflePrice = &label;
        h.frames(1);
        EXPECT_EQ(label.text, "Fiyat: 2$");
        EXPECT_TRUE(buy.interactable) << "3 money buys a rifle priced 2";
        shop.buyRifle();
        EXPECT_EQ(Prefs::getInt("MoneyAmount"), 1);
        EXPECT_EQ(Prefs::getInt("IsRifleSold"), 1);
    }
}

TEST(ShopPrices, ABrokenFileIsRefusedByNameAndSellsNothing) {
    struct Case {
        const char* body;
        const char* says;  // what the refusal must name
    } cases[] = {
        {"not json", "not a JSON object"},
        {R"({"ChangeDoorSkins/Ali": {"gold": 1}})", "\"version\": 1"},
        {R"({"version": 2})", "\"version\": 1"},
        {R"({"version": 1, "ChangeDoorSkins/Ali": 300})", "entry \"ChangeDoorSkins/Ali\": expected an object"},
        {R"({"version": 1, "ChangeDoorSkins/Ali": {"gold": -300, "fruit": 15}})",
         "entry \"ChangeDoorSkins/Ali\": field \"gold\""},
        {R"({"version": 1, "rifle": {"money": "5"}})", "entry \"rifle\": field \"money\""},
        {R"({"version": 1, "rifle": {"money": 2.5}})", "entry \"rifle\": field \"money\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        Harness h;
        PriceFolder prices(c.body);
        try {
            amounts::read(prices.dir.path + "/shop/prices.json", "shop/prices.json");
            ADD_FAILURE() << "accepted";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find("shop/prices.json: "), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        }
        // The game keeps running and the shops take nothing.
        Prefs::setInt("AltinToplam_KayitDosyasi", 5000);
        Prefs::setInt("FruitToplam_KayitDosyasi", 500);
        Prefs::setInt("MoneyAmount", 50);
        door(h).SetPlayerAli();
        auto& shop = h.engine().createEntity("Shop").addComponent<ShopControlScript>();
        auto& buy = h.engine().createEntity("Buy").addComponent<Button>();
        shop.buyButton = &buy;
        h.frames(1);
        EXPECT_FALSE(buy.interactable);
        shop.buyRifle();
        EXPECT_EQ(Prefs::getInt("AltinToplam_KayitDosyasi"), 5000);
        EXPECT_EQ(Prefs::getInt("FruitToplam_KayitDosyasi"), 500);
        EXPECT_EQ(Prefs::getInt("MoneyAmount"), 50);
        EXPECT_EQ(Prefs::getInt("IsRifleSold"), 0);
        EXPECT_FALSE(Prefs::hasKey("PlayerSelected"));
    }
}

TEST(ShopPrices, AMissingEntryOrFieldGivesNothing) {
    Harness h;
    PriceFolder prices(R"({"version": 1, "rifle": {"money": 5}})");
    EXPECT_EQ(amounts::get("shop/prices.json", "rifle", "money"), 5);
    EXPECT_EQ(amounts::get("shop/prices.json", "rifle", "coins"), std::nullopt);
    EXPECT_EQ(amounts::get("shop/prices.json", "ChangeDoorSkins/Ali", "gold"), std::nullopt);
}
