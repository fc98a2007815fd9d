#include "progress/menu_tiklama.h"

#include "core/save_keys.h"
#include "platform/engine/app.h"
#include "platform/engine/random.h"
#include "platform/engine/settings.h"
#include "platform/engine/time.h"
#include "progress/level_locks.h"
#include "progress/start_panels.h"
#include "social/highscores.h"

namespace {
// The settings key of the name SkorGetir submits under.
const char* kTestKullaniciAyari = "testScoreUserName";
const char* kTestKullaniciVarsayilan = "TestOyuncu";
}  // namespace

void MenuTiklama::describe(pz::Describe<MenuTiklama>& d) {
    d.field("optionsPanel", &MenuTiklama::optionsPanel)
        .op("OptionsPanelAc", &MenuTiklama::OptionsPanelAc)
        .op("OptionsPanelKapat", &MenuTiklama::OptionsPanelKapat)
        .op("Return", &MenuTiklama::Return)
        .op("ResumeWithCountIn", &MenuTiklama::ResumeWithCountIn)
        .op("AnaMenuDon", &MenuTiklama::AnaMenuDon)
        .op("MarketAc", &MenuTiklama::MarketAc)
        .op("ButtonTiklamaSesi", &MenuTiklama::ButtonTiklamaSesi)
        .op("LevelleriAc", &MenuTiklama::LevelleriAc)
        .op("AyniLeveliAc", &MenuTiklama::AyniLeveliAc)
        .op("SonrakiLeveleGec", &MenuTiklama::SonrakiLeveleGec)
        .op("NamazHocasiAc", &MenuTiklama::NamazHocasiAc)
        .op("ZikirmatikAc", &MenuTiklama::ZikirmatikAc)
        .op("GeziLevelAc", &MenuTiklama::GeziLevelAc)
        .op("LeaderBoardAc", &MenuTiklama::LeaderBoardAc)
        .op("SkorGetir", &MenuTiklama::SkorGetir)
        .op("QuitGame", &MenuTiklama::QuitGame)
        .op("HerseyiSil", &MenuTiklama::HerseyiSil)
        .op("Buton1", &MenuTiklama::Buton1)
        .op("Buton2", &MenuTiklama::Buton2)
        .op("Buton3", &MenuTiklama::Buton3)
        .op("Buton4", &MenuTiklama::Buton4)
        .op("Buton5", &MenuTiklama::Buton5)
        .op("Buton6", &MenuTiklama::Buton6)
        .op("Buton7", &MenuTiklama::Buton7)
        .op("Buton8", &MenuTiklama::Buton8)
        .op("Buton9", &MenuTiklama::Buton9)
        .op("Buton10", &MenuTiklama::Buton10)
        .op("Buton11", &MenuTiklama::Buton11)
        .op("Buton12", &MenuTiklama::Buton12)
        .op("Buton13", &MenuTiklama::Buton13)
        .op("Buton14", &MenuTiklama::Buton14)
        .op("Buton15", &MenuTiklama::Buton15)
        .op("Buton16", &MenuTiklama::Buton16)
        .op("Buton17", &MenuTiklama::Buton17)
        .op("Buton18", &MenuTiklama::Buton18)
        .op("Buton19", &MenuTiklama::Buton19)
        .op("Buton20", &MenuTiklama::Buton20)
        .op("Buton21", &MenuTiklama::Buton21);
}

void MenuTiklama::onStart() { pz::Time::timeScale = 1; }

void MenuTiklama::onFrame() {
    // Losing the window in a running level pauses it behind the options panel.
    if (odak_.duraklatmali(optionsPanel)) OptionsPanelAc();
}

void MenuTiklama::OptionsPanelAc() {
    pz::Time::timeScale = 0;
    if (pz::Entity* p = optionsPanel.get()) p->setActive(true);
}

void MenuTiklama::OptionsPanelKapat() {
    pz::Time::timeScale = 1;
    if (pz::Entity* p = optionsPanel.get()) p->setActive(false);
}

void MenuTiklama::Return() { OptionsPanelKapat(); }

void MenuTiklama::ResumeWithCountIn() {
    // Time running at once drops the hero before the player's hands are back on the controls.
    auto* sayac = getComponent<DelayStartScript>();
    if (!sayac) {
        OptionsPanelKapat();
        return;
    }
    if (pz::Entity* p = optionsPanel.get()) p->setActive(false);
    sayac->countIn(kResumeCount);
}

// The loads by name leave the time scale as it is: the next scene's menu components reset it.
void MenuTiklama::AnaMenuDon() { scene_flow::ac(std::string("AnaMenu")); }
void MenuTiklama::MarketAc() { scene_flow::ac(std::string("Market")); }
void MenuTiklama::ButtonTiklamaSesi() { butonTiklamaSesiCal(); }
void MenuTiklama::LevelleriAc() { scene_flow::ac(std::string("LevellerMenu")); }

void MenuTiklama::AyniLeveliAc() {
    pz::Time::timeScale = 1;
    scene_flow::yenidenAc();
}

void MenuTiklama::SonrakiLeveleGec() {
    pz::Time::timeScale = 1;
    scene_flow::sonrakiniAc();
    if (pz::Entity* p = optionsPanel.get()) p->setActive(false);
}

void MenuTiklama::NamazHocasiAc() { scene_flow::ac(std::string("NamazHocasi")); }
void MenuTiklama::ZikirmatikAc() { scene_flow::ac(std::string("Zikirmatik")); }
void MenuTiklama::GeziLevelAc() { scene_flow::ac(std::string("GEZI")); }
void MenuTiklama::LeaderBoardAc() { scene_flow::ac(std::string("LeaderBoard")); }

int MenuTiklama::testSkoru() { return pz::Random::range(0, 2000); }

void MenuTiklama::SkorGetir() {
    Highscores::AddNewHighscore(pz::Settings::getString(kTestKullaniciAyari, kTestKullaniciVarsayilan), testSkoru());
}

void MenuTiklama::QuitGame() { pz::App::quit(); }

void MenuTiklama::HerseyiSil() { scene_flow::herseyiSilVeYenidenAc(); }

void MenuTiklama::ButonAc(int n) { scene_flow::ac(keys::levelSceneName(n)); }
