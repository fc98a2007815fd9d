#include "shop/skin_doors.h"

#include <optional>

#include "core/amount_table.h"
#include "core/running_totals.h"
#include "core/save_keys.h"
#include "platform/engine/entity.h"
#include "platform/physics/collider2d.h"
#include "shop/shop_words.h"
#include "shop/skin_select.h"

namespace {

bool oyuncu(pz::Collider2D& other) { return other.entity().compareTag("Player"); }

// A skin's price in `currency` at `door`; nothing when the price file is broken.
std::optional<int> fiyat(const char* door, const char* skin, const char* currency) {
    return amounts::get("shop/prices.json", std::string(door) + "/" + skin, currency);
}

void showPanel(const pz::EntityRef& e, bool on) {
    if (pz::Entity* p = e.get()) p->setActive(on);
}

void setText(const pz::Ref<pz::Text>& t, const std::string& s) {
    if (pz::Text* x = t.get()) x->text = s;
}

void dress(const pz::EntityRef& player) {
    if (pz::Entity* p = player.get())
        if (auto* s = p->getComponent<PlayerSelect>()) s->ChangePlayerInMenu();
}

}  // namespace

// ---- ChangeDoorSkins ----

struct ChangeDoorSkins::Skin {
    const char* isim;
    int ChangeDoorSkins::*alindi;
    int ChangeDoorSkins::*alindiKarakter;
    pz::Ref<pz::Text> ChangeDoorSkins::*etiket;  // null: no bought label
    const keys::IntKey& alindiKey;
    const keys::IntKey& alindiKarakterKey;
};

void ChangeDoorSkins::describe(pz::Describe<ChangeDoorSkins>& d) {
    d.field("toplamAltin", &ChangeDoorSkins::toplamAltin)
        .field("toplamFruit", &ChangeDoorSkins::toplamFruit)
        .field("PlayerSecPanel", &ChangeDoorSkins::PlayerSecPanel)
        .field("BakiyeYokYazi", &ChangeDoorSkins::BakiyeYokYazi)
        .field("BakiyeYokMetni", &ChangeDoorSkins::BakiyeYokMetni)
        .field("inDoor", &ChangeDoorSkins::inDoor)
        .field("player", &ChangeDoorSkins::player)
        .field("SecildiText", &ChangeDoorSkins::SecildiText)
        .field("SecildiTextBlue", &ChangeDoorSkins::SecildiTextBlue)
        .field("Alindi", &ChangeDoorSkins::Alindi)
        .field("AlindiKarakter", &ChangeDoorSkins::AlindiKarakter)
        .field("AlindiBlue", &ChangeDoorSkins::AlindiBlue)
        .field("AlindiKarakterBlue", &ChangeDoorSkins::AlindiKarakterBlue)
        .field("AlindiCan", &ChangeDoorSkins::AlindiCan)
        .field("AlindiKarakterCan", &ChangeDoorSkins::AlindiKarakterCan)
        .field("alindiYazi", &ChangeDoorSkins::alindiYazi)
        .op("SetPlayerNinja", &ChangeDoorSkins::SetPlayerNinja)
        .op("SetPlayerAli", &ChangeDoorSkins::SetPlayerAli)
        .op("SetPlayerMaskMan", &ChangeDoorSkins::SetPlayerMaskMan)
        .op("SetPlayerCan", &ChangeDoorSkins::SetPlayerCan)
        .op("ResetPlayerSkin", &ChangeDoorSkins::ResetPlayerSkin)
        .op("Duzelt", &ChangeDoorSkins::Duzelt)
        .op("PaneliKapat", &ChangeDoorSkins::PaneliKapat);
}

void ChangeDoorSkins::onStart() {
    Alindi = keys::Alindi.get();
    AlindiKarakter = keys::AlindiKarakter.get();
    AlindiBlue = keys::AlindiBlue.get();
    AlindiKarakterBlue = keys::AlindiKarakterBlue.get();
    AlindiCan = keys::AlindiCan.get();
    AlindiKarakterCan = keys::AlindiKarakterCan.get();
    NinjaTotals::altin = keys::AltinToplam.get();
    NinjaTotals::fruit = keys::FruitToplam.get();
}

void ChangeDoorSkins::onFrame() {
    // The owned flags go back to the store.
    keys::Alindi.set(Alindi);
    keys::AlindiKarakter.set(AlindiKarakter);
    keys::AlindiBlue.set(AlindiBlue);
    keys::AlindiKarakterBlue.set(AlindiKarakterBlue);
    keys::AlindiCan.set(AlindiCan);
    keys::AlindiKarakterCan.set(AlindiKarakterCan);
    // Bought labels.
    const std::string alindi = shop_words::dilde(alindiYazi, "BUYED");
    if (Alindi == 1) setText(SecildiText, alindi);
    if (AlindiBlue == 1) setText(SecildiTextBlue, alindi);
    // Totals.
    setText(toplamAltin, std::to_string(NinjaTotals::altin));
    setText(toplamFruit, std::to_string(NinjaTotals::fruit));
}

void ChangeDoorSkins::onTriggerBegin(pz::Collider2D& other) {
    if (!oyuncu(other)) return;
    showPanel(PlayerSecPanel, true);
    inDoor = true;
}

void ChangeDoorSkins::PaneliKapat() { showPanel(PlayerSecPanel, false); }

void ChangeDoorSkins::onTriggerEnd(pz::Collider2D& other) {
    if (!oyuncu(other)) return;
    showPanel(PlayerSecPanel, false);
    inDoor = false;
}

void ChangeDoorSkins::SetPlayerNinja() {
    keys::PlayerSelected.set("Ninja");
    ResetPlayerSkin();
}

void ChangeDoorSkins::SetPlayerAli() {
    static const Skin s{
        "Ali",        &ChangeDoorSkins::Alindi, &ChangeDoorSkins::AlindiKarakter, &ChangeDoorSkins::SecildiText,
        keys::Alindi, keys::AlindiKarakter};
    buyOrChoose(s);
}

void ChangeDoorSkins::SetPlayerMaskMan() {
    static const Skin s{"MaskMan",
                        &ChangeDoorSkins::AlindiBlue,
                        &ChangeDoorSkins::AlindiKarakterBlue,
                        &ChangeDoorSkins::SecildiTextBlue,
                        keys::AlindiBlue,
                        keys::AlindiKarakterBlue};
    buyOrChoose(s);
}

void ChangeDoorSkins::SetPlayerCan() {
    static const Skin s{"Can",           &ChangeDoorSkins::AlindiCan, &ChangeDoorSkins::AlindiKarakterCan, nullptr,
                        keys::AlindiCan, keys::AlindiKarakterCan};
    buyOrChoose(s);
}

void ChangeDoorSkins::buyOrChoose(const Skin& s) {
    bool sahip = this->*s.alindiKarakter == 1;
    auto altinFiyat = fiyat("ChangeDoorSkins", s.isim, "gold");
    auto fruitFiyat = fiyat("ChangeDoorSkins", s.isim, "fruit");
    // Without a price nothing is sold; an owned skin can still be chosen.
    if (!sahip && (!altinFiyat || !fruitFiyat)) return;
    const int altin = altinFiyat.value_or(0), fruit = fruitFiyat.value_or(0);
    // The prices are checked against the stored totals, not the running copies.
    int g = keys::AltinToplam.get();
    int f = keys::FruitToplam.get();
    if (!sahip && g >= altin && f >= fruit) {
        // The charge, the owned flags and the choice land together or not at all.
        if (!keys::writeTogether({{keys::AltinToplam, saturatingAdd(g, -altin)},
                                  {keys::FruitToplam, saturatingAdd(f, -fruit)},
                                  {s.alindiKey, 1},
                                  {s.alindiKarakterKey, 1},
                                  {keys::PlayerSelected, s.isim}}))
            return;
        this->*s.alindi = 1;
        this->*s.alindiKarakter = 1;
        if (s.etiket) setText(this->*s.etiket, alindiYazi);
        addTo(NinjaTotals::altin, -altin);
        addTo(NinjaTotals::fruit, -fruit);
        ResetPlayerSkin();
    } else if (sahip) {
        keys::PlayerSelected.set(s.isim);
        ResetPlayerSkin();
    } else {
        eksikGoster(saturatingAdd(altin, -static_cast<long long>(g)), saturatingAdd(fruit, -static_cast<long long>(f)));
        showPanel(BakiyeYokYazi, true);
        invoke(&ChangeDoorSkins::Duzelt, 1.5f);
    }
}

void ChangeDoorSkins::eksikGoster(int altin, int meyve) {
    setText(BakiyeYokMetni, shop_words::eksikAltinMeyve(altin, meyve));
}

void ChangeDoorSkins::ResetPlayerSkin() { dress(player); }

void ChangeDoorSkins::Duzelt() { showPanel(BakiyeYokYazi, false); }

// ---- ChangeDoorSkins2 ----

void ChangeDoorSkins2::describe(pz::Describe<ChangeDoorSkins2>& d) {
    d.field("PlayerSecPanel", &ChangeDoorSkins2::PlayerSecPanel)
        .field("inDoor", &ChangeDoorSkins2::inDoor)
        .field("player", &ChangeDoorSkins2::player)
        .field("SecildiText", &ChangeDoorSkins2::SecildiText)
        .field("Alindi", &ChangeDoorSkins2::Alindi)
        .field("AlindiKarakter", &ChangeDoorSkins2::AlindiKarakter)
        .field("alindiYazi", &ChangeDoorSkins2::alindiYazi)
        .op("SetPlayerNinja", &ChangeDoorSkins2::SetPlayerNinja)
        .op("SetPlayerAli", &ChangeDoorSkins2::SetPlayerAli)
        .op("SetPlayerMaskMan", &ChangeDoorSkins2::SetPlayerMaskMan)
        .op("ResetPlayerSkin", &ChangeDoorSkins2::ResetPlayerSkin);
}

void ChangeDoorSkins2::onStart() {
    Alindi = keys::Alindi.get();
    AlindiKarakter = keys::AlindiKarakter.get();
}

void ChangeDoorSkins2::onFrame() {
    keys::Alindi.set(Alindi);
    keys::AlindiKarakter.set(AlindiKarakter);
    if (Alindi == 1) setText(SecildiText, alindiYazi);
}

void ChangeDoorSkins2::onTriggerBegin(pz::Collider2D& other) {
    if (!oyuncu(other)) return;
    showPanel(PlayerSecPanel, true);
    inDoor = true;
}

void ChangeDoorSkins2::onTriggerEnd(pz::Collider2D& other) {
    if (!oyuncu(other)) return;
    showPanel(PlayerSecPanel, false);
    inDoor = false;
}

void ChangeDoorSkins2::SetPlayerNinja() {
    keys::PlayerSelected.set("Ninja");
    ResetPlayerSkin();
}

void ChangeDoorSkins2::SetPlayerMaskMan() {
    keys::PlayerSelected.set("MaskMan");
    ResetPlayerSkin();
}

void ChangeDoorSkins2::SetPlayerAli() {
    if (AlindiKarakter == 1) {
        // Owned: choose it, as the four-skin door does, without charging.
        keys::PlayerSelected.set("Ali");
        ResetPlayerSkin();
        return;
    }
    auto fiyati = fiyat("ChangeDoorSkins2", "Ali", "gold");
    if (!fiyati) return;
    int g = keys::AltinToplam.get();
    if (g < *fiyati) return;
    if (!keys::writeTogether({{keys::AltinToplam, g - *fiyati},
                              {keys::Alindi, 1},
                              {keys::AlindiKarakter, 1},
                              {keys::PlayerSelected, "Ali"}}))
        return;
    Alindi = 1;
    AlindiKarakter = 1;
    ResetPlayerSkin();
}

void ChangeDoorSkins2::ResetPlayerSkin() {
    showPanel(PlayerSecPanel, false);
    dress(player);
}

// ---- MarketSolKapi ----

void MarketSolKapi::onTriggerBegin(pz::Collider2D& other) {
    if (!oyuncu(other)) return;
    showPanel(MarketSecPanel, true);
    maarket = true;
}

void MarketSolKapi::PaneliKapat() { showPanel(MarketSecPanel, false); }

void MarketSolKapi::onTriggerEnd(pz::Collider2D& other) {
    if (!oyuncu(other)) return;
    showPanel(MarketSecPanel, false);
    maarket = false;
}
