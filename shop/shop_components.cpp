#include "shop/shop_components.h"

#include "platform/scene/registry.h"
#include "shop/altin_ana_menu.h"
#include "shop/character_catalogue.h"
#include "shop/gold_shop.h"
#include "shop/rifle_shop.h"
#include "shop/skin_doors.h"
#include "shop/skin_panel.h"
#include "shop/skin_select.h"

void registerShopComponents(pz::Registry& reg) {
    reg.add<::AltinAnaMenu>("AltinAnaMenu");
    reg.add<::CogaltmaShop>("CogaltmaShop");
    reg.add<::ChangeDoorSkins>("ChangeDoorSkins");
    reg.add<::ChangeDoorSkins2>("ChangeDoorSkins2");
    reg.add<::SkinPanelStatus>("SkinPanelStatus");
    reg.add<::PlayerSelect>("PlayerSelect");
    reg.add<::PlayerSelect2>("PlayerSelect2");
    reg.add<::MarketSolKapi>("MarketSolKapi");
    reg.add<::ShopDetailPage>("ShopDetailPage");
    reg.add<::ButtonController>("ButtonController");
    reg.add<::ButtonPurchase>("ButtonPurchase");
    reg.add<::ButtonSelect>("ButtonSelect");
    reg.add<::ButtonReset>("ButtonReset");
    reg.add<::TextManager>("TextManager");
    reg.add<::PlayerCreator>("PlayerCreator");
    reg.add<::GameControlScript>("GameControlScript");
    reg.add<::ShopControlScript>("ShopControlScript");
}
