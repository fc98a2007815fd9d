#pragma once
// The rifle shop: the play scene counts money from its coins and shows the rifle once bought;
// "ShopAlex" sells the rifle for 5.
#include <optional>
#include <string>

#include "core/running_totals.h"
#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/scene/registry.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

/// The play scene's side. `moneyAmount` is GameControlTotals::moneyAmount.
class GameControlScript : public pz::Component, public GameControlTotals {
  public:
    pz::Ref<pz::Text> moneyText;
    /// Whether the rifle is owned (1) or not (0), as the save holds it.
    int isRifleSold = 0;
    pz::EntityRef rifle;
    /// The money label: prefix, amount, suffix.
    std::string moneyPrefix = "Money: ";
    std::string moneySuffix = "$";

    void onStart() override;
    void onFrame() override;
    void gotoShop();

    static void describe(pz::Describe<GameControlScript>& d) {
        d.field("moneyText", &GameControlScript::moneyText)
            .field("isRifleSold", &GameControlScript::isRifleSold)
            .field("rifle", &GameControlScript::rifle)
            .field("moneyPrefix", &GameControlScript::moneyPrefix)
            .field("moneySuffix", &GameControlScript::moneySuffix)
            .op("gotoShop", &GameControlScript::gotoShop);
    }
};

class ShopControlScript : public pz::Component {
  public:
    /// The rifle's price in money (assets/shop/prices.json); nothing when that file is broken,
    /// and then the rifle is not for sale.
    static std::optional<int> priceOfRifle();

    /// The player's money, a count (kept in the store).
    int moneyAmount = 0;
    /// Whether the rifle is owned (1) or not (0), as the save holds it.
    int isRifleSold = 0;
    pz::Ref<pz::Text> moneyAmountText;
    pz::Ref<pz::Text> riflePrice;
    pz::Ref<pz::Button> buyButton;
    /// Says how much money the rifle still needs while it cannot be bought.
    pz::Ref<pz::Text> eksikYazi;
    /// Asks before resetPlayerData erases the store.
    pz::EntityRef onayPanel;
    std::string moneyPrefix = "Money: ";
    std::string moneySuffix = "$";
    std::string soldText = "Sold!";
    std::string priceText = "Price: 5$";

    void onStart() override;
    void onFrame() override;
    void buyRifle();
    void exitShop();
    /// Opens the confirmation (resets at once when the scene gives none).
    void resetPlayerData();
    void resetPlayerDataOnay();
    void resetPlayerDataVazgec();

    static void describe(pz::Describe<ShopControlScript>& d);
};
