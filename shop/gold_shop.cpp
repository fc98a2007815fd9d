#include "shop/gold_shop.h"

#include "core/running_totals.h"
#include "core/text_table.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

void CogaltmaShop::describe(pz::Describe<CogaltmaShop>& d) {
    d.field("Slot", &CogaltmaShop::Slot)
        .field("items", &CogaltmaShop::items)
        .field("ortadakiresim", &CogaltmaShop::ortadakiresim)
        .field("Para", &CogaltmaShop::Para)
        .field("aralik", &CogaltmaShop::aralik)
        .field("alindiYazi", &CogaltmaShop::alindiYazi)
        .field("paraYazi", &CogaltmaShop::paraYazi)
        .field("bakiyeYok", &CogaltmaShop::bakiyeYok)
        .field("bakiyeYokMetni", &CogaltmaShop::bakiyeYokMetni)
        .op("Duzelt", &CogaltmaShop::Duzelt);
}

void CogaltmaShop::onStart() {
    MarketiCagir();
    // An empty list shows no picture rather than failing the screen.
    if (pz::Image* o = ortadakiresim.get(); o && !items.empty()) o->sprite = items.front().Resim;
}

void CogaltmaShop::onFrame() {
    if (pz::Text* t = paraYazi.get()) t->text = texts::secili("shop", "balance", Para);
}

void CogaltmaShop::MarketiCagir() {
    if (!Slot) return;
    for (int i = 0; i < static_cast<int>(items.size()); ++i) {
        pz::Entity& kopya = pz::instantiate(*Slot.tmpl, {0, 0}, 0, &entity());
        if (auto* rt = kopya.getComponent<pz::RectTransform>()) rt->anchoredPosition += aralik * static_cast<float>(i);
        if (auto* img = kopya.getComponent<pz::Image>()) img->sprite = items[i].Resim;
        if (pz::Entity* f = kopya.findPath("Fiyat"))
            if (auto* t = f->getComponent<pz::Text>()) t->text = texts::secili("shop", "item_price", items[i].Fiyat);
        pz::Entity* tik = kopya.findPath("tiklanacak");
        pz::Button* b = tik ? tik->getComponent<pz::Button>() : nullptr;
        if (!b) {
            pz::log("CogaltmaShop: slot has no \"tiklanacak\" button");
            continue;
        }
        pz::EntityRef ref(&kopya);
        b->addListener([this, i, ref] { SatinAl(i, ref.get()); });
    }
}

void CogaltmaShop::SatinAl(int id, pz::Entity* obje) {
    if (id < 0 || id >= static_cast<int>(items.size())) return;
    Itemler& item = items[id];
    if (Para < item.Fiyat) {
        pz::log("Yetersiz Bakiye");
        // The player sees it too: how much is missing, for 1.5 s.
        if (pz::Text* t = bakiyeYokMetni.get()) t->text = texts::secili("shop", "missing_balance", item.Fiyat - Para);
        if (pz::Entity* e = bakiyeYok.get()) {
            e->setActive(true);
            invoke(&CogaltmaShop::Duzelt, 1.5f);
        }
    } else if (!item.Alinmadurum) {
        if (pz::Image* o = ortadakiresim.get()) o->sprite = item.Resim;
        if (obje)
            if (pz::Entity* t = obje->findPath("tiklanacak/Text"))
                if (auto* text = t->getComponent<pz::Text>()) text->text = alindiYazi;
        addTo(Para, -static_cast<long long>(item.Fiyat));
        item.Alinmadurum = true;
    }
    if (item.Alinmadurum)
        if (pz::Image* o = ortadakiresim.get()) o->sprite = item.Resim;
}

void CogaltmaShop::Duzelt() {
    if (pz::Entity* e = bakiyeYok.get()) e->setActive(false);
}

namespace pz {

void Codec<Itemler>::read(Itemler& v, const json& j, ReadContext& c) {
    if (!j.is_object()) c.fail("expected an item {Isim, Resim, Fiyat, Alinmadurum}, got " + shown(j));
    std::string field = c.fieldName;
    for (auto& [k, x] : j.items()) {
        c.fieldName = field + "." + k;
        if (k == "Isim")
            Codec<std::string>::read(v.Isim, x, c);
        else if (k == "Resim")
            Codec<const Sprite*>::read(v.Resim, x, c);
        else if (k == "Fiyat")
            Codec<int>::read(v.Fiyat, x, c);
        else if (k == "Alinmadurum")
            Codec<bool>::read(v.Alinmadurum, x, c);
        else
            c.fail("unknown item field");
    }
    c.fieldName = field;
}

json Codec<Itemler>::write(const Itemler& v, const WriteContext& w) {
    return {{"Isim", v.Isim},
            {"Resim", Codec<const Sprite*>::write(v.Resim, w)},
            {"Fiyat", v.Fiyat},
            {"Alinmadurum", v.Alinmadurum}};
}

}  // namespace pz
