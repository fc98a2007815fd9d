#include "shop/character_catalogue.h"

#include "core/running_totals.h"
#include "core/save_keys.h"
#include "core/text_table.h"
#include "platform/engine/entity.h"
#include "platform/engine/log.h"
#include "platform/store/prefs.h"
#include "shop/shop_words.h"

int secilenKarakter(int count, const char* who) {
    int id = keys::PlayerID.get();
    if (id >= 0 && id < count) return id;
    pz::log(std::string(who) + ": PlayerID " + std::to_string(id) + " is not a character; using 0");
    return 0;
}

// ---- ShopDetailPage ----

void ShopDetailPage::onFrame() { isBought = playerDataDetail.empty() ? 0 : pz::Prefs::getInt(playerDataDetail, 0); }

void ShopDetailPage::SetPurchase(int value) {
    if (!playerDataDetail.empty()) pz::Prefs::setInt(playerDataDetail, value);
}

// ---- buttons ----

void ButtonController::onFrame() {
    auto* page = getComponent<ShopDetailPage>();
    if (!page) return;
    // Owned: the button says so (pressing it selects); not owned: the price.
    if (pz::Text* t = txtButton.get())
        t->text = page->isBought == 0 ? std::to_string(page->price) : texts::secili("shop", "owned");
}

void ButtonController::BtnController() {
    auto* page = getComponent<ShopDetailPage>();
    if (!page) return;
    if (page->isBought == 1) {
        if (auto* s = getComponent<ButtonSelect>()) s->BtnPlayerSelector();
    } else if (page->isBought == 0) {
        if (auto* p = getComponent<ButtonPurchase>()) p->ButtonPurchaseManager();
    }
}

void ButtonPurchase::ButtonPurchaseManager() {
    auto* page = getComponent<ShopDetailPage>();
    if (!page) return;
    int c = keys::Coin.get();
    // The price must be below the balance: paying the exact amount is refused.
    if (!(page->price < c)) eksikGoster(saturatingAdd(page->price, 1LL - c));
    if (!(page->price < c)) return;
    // The choice, the charge and the owned flag land together or not at all.
    std::vector<keys::Write> w = {{keys::PlayerID, page->id}, {keys::Coin, c - page->price}};
    if (!page->playerDataDetail.empty()) w.emplace_back(page->playerDataDetail, 1);
    keys::writeTogether(w);
}

void ButtonPurchase::eksikGoster(int jeton) {
    if (pz::Text* t = bakiyeYokMetni.get()) t->text = shop_words::eksikJeton(jeton);
    if (pz::Entity* e = bakiyeYok.get()) {
        e->setActive(true);
        invoke(&ButtonPurchase::Duzelt, 1.5f);
    }
}

void ButtonPurchase::Duzelt() {
    if (pz::Entity* e = bakiyeYok.get()) e->setActive(false);
}

void ButtonSelect::BtnPlayerSelector() {
    if (auto* page = getComponent<ShopDetailPage>()) keys::PlayerID.set(page->id);
}

void ButtonSelect::BtnDefaultPlayerSelector() { keys::PlayerID.set(0); }

void ButtonReset::BtnReset() {
    if (pz::Entity* p = onayPanel.get())
        p->setActive(true);
    else
        BtnResetOnay();
}

void ButtonReset::BtnResetOnay() {
    pz::Prefs::deleteAll();
    if (pz::Entity* p = onayPanel.get()) p->setActive(false);
}

void ButtonReset::BtnResetVazgec() {
    if (pz::Entity* p = onayPanel.get()) p->setActive(false);
}

// ---- labels and the spawned character ----

void TextManager::onStart() { TextSelector(); }

void TextManager::TextSelector() {
    for (auto& t : texts)
        if (pz::Text* x = t.get()) x->text = shop_words::dilde(select, "Select");
    id = secilenKarakter(static_cast<int>(texts.size()), "TextManager");
    if (id < static_cast<int>(texts.size()))
        if (pz::Text* x = texts[id].get()) x->text = shop_words::dilde(selected, "Selected");
}

void PlayerCreator::onStart() {
    id = secilenKarakter(static_cast<int>(playerTemplates.size()), "PlayerCreator");
    if (id >= static_cast<int>(playerTemplates.size()) || !playerTemplates[id]) return;
    pz::instantiate(*playerTemplates[id].tmpl, {0, 0}, 0, &entity());
}
