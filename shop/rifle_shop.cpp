#include "shop/rifle_shop.h"

#include "core/amount_table.h"
#include "core/save_keys.h"
#include "core/text_table.h"
#include "platform/engine/entity.h"
#include "platform/store/prefs.h"
#include "progress/scene_flow.h"
#include "shop/shop_words.h"

namespace {
std::string para(const std::string& on, int n, const std::string& son) { return on + std::to_string(n) + son; }
}  // namespace

// ---- GameControlScript ----

void GameControlScript::onStart() {
    moneyAmount = keys::MoneyAmount.get();
    isRifleSold = keys::IsRifleSold.get();
    if (pz::Entity* r = rifle.get()) r->setActive(isRifleSold == 1);
}

void GameControlScript::onFrame() {
    if (pz::Text* t = moneyText.get())
        t->text = para(shop_words::dilde(moneyPrefix, "Money: "), moneyAmount, moneySuffix);
}

void GameControlScript::gotoShop() {
    keys::MoneyAmount.set(moneyAmount);
    scene_flow::ac(std::string("ShopAlex"));
}

// ---- ShopControlScript ----

std::optional<int> ShopControlScript::priceOfRifle() { return amounts::get("shop/prices.json", "rifle", "money"); }

void ShopControlScript::describe(pz::Describe<ShopControlScript>& d) {
    d.field("moneyAmount", &ShopControlScript::moneyAmount)
        .field("isRifleSold", &ShopControlScript::isRifleSold)
        .field("moneyAmountText", &ShopControlScript::moneyAmountText)
        .field("riflePrice", &ShopControlScript::riflePrice)
        .field("buyButton", &ShopControlScript::buyButton)
        .field("eksikYazi", &ShopControlScript::eksikYazi)
        .field("onayPanel", &ShopControlScript::onayPanel)
        .field("moneyPrefix", &ShopControlScript::moneyPrefix)
        .field("moneySuffix", &ShopControlScript::moneySuffix)
        .field("soldText", &ShopControlScript::soldText)
        .field("priceText", &ShopControlScript::priceText)
        .op("buyRifle", &ShopControlScript::buyRifle)
        .op("exitShop", &ShopControlScript::exitShop)
        .op("resetPlayerData", &ShopControlScript::resetPlayerData)
        .op("resetPlayerDataOnay", &ShopControlScript::resetPlayerDataOnay)
        .op("resetPlayerDataVazgec", &ShopControlScript::resetPlayerDataVazgec);
}

void ShopControlScript::onStart() { moneyAmount = keys::MoneyAmount.get(); }

void ShopControlScript::onFrame() {
    if (pz::Text* t = moneyAmountText.get())
        t->text = para(shop_words::dilde(moneyPrefix, "Money: "), moneyAmount, moneySuffix);
    isRifleSold = keys::IsRifleSold.get();
    const auto fiyat = priceOfRifle();
    const bool yetmez = !fiyat || moneyAmount < *fiyat;
    if (pz::Button* b = buyButton.get()) b->interactable = isRifleSold == 0 && !yetmez;
    // The price label says whether the rifle is already the player's, also on a later visit;
    // the price shown is the one charged.
    if (pz::Text* t = riflePrice.get()) {
        if (isRifleSold == 1)
            t->text = shop_words::dilde(soldText, "Sold!");
        else
            t->text = fiyat ? texts::secili("shop", "rifle_price", *fiyat) : priceText;
    }
    if (pz::Text* t = eksikYazi.get())
        t->text = isRifleSold == 0 && fiyat && yetmez
                      ? shop_words::eksikPara(saturatingAdd(*fiyat, -static_cast<long long>(moneyAmount)))
                      : "";
}

void ShopControlScript::buyRifle() {
    // The button's state is a frame old: check again before charging.
    const auto fiyat = priceOfRifle();
    if (keys::IsRifleSold.get() != 0 || !fiyat || moneyAmount < *fiyat) return;
    // The money is stored with the rifle, in one transaction, so a kill or leaving the shop
    // any way keeps the two together.
    if (!keys::writeTogether({{keys::IsRifleSold, 1}, {keys::MoneyAmount, saturatingAdd(moneyAmount, -*fiyat)}}))
        return;
    addTo(moneyAmount, -*fiyat);
    if (pz::Text* t = riflePrice.get()) t->text = soldText;
    if (pz::Button* b = buyButton.get()) b->entity().setActive(false);
}

void ShopControlScript::exitShop() {
    keys::MoneyAmount.set(moneyAmount);
    scene_flow::ac(std::string("1"));
}

void ShopControlScript::resetPlayerData() {
    if (pz::Entity* p = onayPanel.get())
        p->setActive(true);
    else
        resetPlayerDataOnay();
}

void ShopControlScript::resetPlayerDataOnay() {
    moneyAmount = 0;
    if (pz::Button* b = buyButton.get()) b->entity().setActive(true);
    if (pz::Text* t = riflePrice.get()) t->text = priceText;
    pz::Prefs::deleteAll();
    if (pz::Entity* p = onayPanel.get()) p->setActive(false);
}

void ShopControlScript::resetPlayerDataVazgec() {
    if (pz::Entity* p = onayPanel.get()) p->setActive(false);
}
