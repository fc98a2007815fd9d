#include "progress/progress_components.h"

#include "platform/scene/registry.h"
#include "progress/check_internet.h"
#include "progress/countdown_digits.h"
#include "progress/desktop_keys.h"
#include "progress/level_locks.h"
#include "progress/level_select.h"
#include "progress/level_stars.h"
#include "progress/menu_tiklama.h"
#include "progress/panel_slide.h"
#include "progress/start_panels.h"
#include "progress/ui_manager.h"

void registerProgressComponents(pz::Registry& reg) {
    reg.add<::CheckInternet>("CheckInternet");
    reg.add<::CountdownDigits>("CountdownDigits");
    reg.alias("GeriSayimYazisi", "CountdownDigits");
    reg.add<::DesktopKeys>("DesktopKeys");
    reg.alias("KlavyeKisayollari", "DesktopKeys");
    reg.add<::BolumMantik>("BolumMantik");
    reg.add<::LevelKilitSistemi>("LevelKilitSistemi");
    reg.add<::BolumSistemi>("BolumSistemi");
    reg.add<::anaMenuKontrol>("anaMenuKontrol");
    reg.add<::StarsHandler>("StarsHandler");
    reg.add<::UIhandler>("UIhandler");
    reg.add<::MenuTiklama>("MenuTiklama");
    reg.add<::PanelSlide>("PanelSlide");
    reg.alias("PanelKaydir", "PanelSlide");
    reg.add<::DelayStartScript>("DelayStartScript");
    reg.add<::infoPanel>("infoPanel");
    reg.add<::SceneTransitionManager>("SceneTransitionManager");
    reg.add<::UIManager>("UIManager");
}
