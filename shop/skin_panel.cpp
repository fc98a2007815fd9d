#include "shop/skin_panel.h"

#include "core/save_keys.h"
#include "core/text_table.h"
#include "platform/engine/entity.h"
#include "shop/shop_words.h"

namespace {

struct Kart {
    const char* isim;
    const keys::IntKey* alindi;  // null: free, always the player's
};
const Kart kKartlar[] = {{"Ninja", nullptr},
                         {"Ali", &keys::AlindiKarakter},
                         {"MaskMan", &keys::AlindiKarakterBlue},
                         {"Can", &keys::AlindiKarakterCan}};

}  // namespace

void SkinPanelStatus::onFrame() {
    // A fresh store has no choice yet: the hero wears the free skin the scene gave him.
    std::string secili = keys::PlayerSelected.get();
    if (secili.empty()) secili = "Ninja";
    for (size_t i = 0; i < std::size(kKartlar); ++i) {
        const Kart& k = kKartlar[i];
        const bool sahip = !k.alindi || k.alindi->get() == 1;
        const bool giyili = sahip && secili == k.isim;
        if (i < buttonTexts.size())
            if (pz::Text* t = buttonTexts[i].get())
                t->text = texts::secili("shop", giyili ? "worn" : sahip ? "select" : "market_buy");
        if (i < chosenMarks.size())
            if (pz::Entity* e = chosenMarks[i].get()) e->setActive(giyili);
        if (std::string(k.isim) == "Can")
            if (pz::Text* t = canBoughtLabel.get()) t->text = sahip ? shop_words::dilde(boughtWord, "BUYED") : "";
    }
}
