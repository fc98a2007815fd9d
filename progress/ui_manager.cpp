#include "progress/ui_manager.h"

#include "platform/engine/app.h"
#include "platform/engine/time.h"

void UIManager::onFrame() {
    // As MenuTiklama: a running level pauses behind its options panel when the window goes.
    if (odak_.duraklatmali(optionsPanel)) OptionsPanel();
}

void UIManager::OptionsPanel() {
    pz::Time::timeScale = 0;
    if (pz::Entity* p = optionsPanel.get()) p->setActive(true);
}

void UIManager::Return() {
    pz::Time::timeScale = 1;
    if (pz::Entity* p = optionsPanel.get()) p->setActive(false);
}

void UIManager::AnotherOptions() {}

// Unlike MenuTiklama's, these loads unfreeze time first.
void UIManager::GoMainMenu() {
    pz::Time::timeScale = 1;
    scene_flow::ac(std::string("LevellerMenu"));
}

void UIManager::PlayerMenu() {
    pz::Time::timeScale = 1;
    scene_flow::ac(std::string("Market"));
}

void UIManager::ShopMenu() {
    pz::Time::timeScale = 1;
    scene_flow::ac(std::string("Menu"));
}

void UIManager::AyniLeveliAc() {
    pz::Time::timeScale = 1;
    scene_flow::yenidenAc();
}

void UIManager::SonrakiLeveleGec() {
    pz::Time::timeScale = 1;
    scene_flow::sonrakiniAc();
    if (pz::Entity* p = optionsPanel.get()) p->setActive(false);
}

void UIManager::QuitGame() { pz::App::quit(); }

void UIManager::PlaysoundButton() {
    if (pz::AudioSource* s = clip.get()) s->play();
}

void SceneTransitionManager::SceneTransition(std::string sceneName) { scene_flow::ac(sceneName); }
