#include "shop/altin_ana_menu.h"

#include <string>

#include "core/running_totals.h"
#include "core/save_keys.h"

void AltinAnaMenu::onStart() {
    NinjaTotals::altin = keys::AltinToplam.get();
    NinjaTotals::fruit = keys::FruitToplam.get();
}

void AltinAnaMenu::onFrame() {
    if (pz::Text* t = toplamAltin.get()) t->text = std::to_string(NinjaTotals::altin);
    if (pz::Text* t = toplamDua.get()) t->text = std::to_string(NinjaTotals::fruit);
}
