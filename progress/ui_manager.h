#pragma once
// More handlers for the menus inside a level, and loading a scene by its name.
#include <string>

#include "platform/audio/audio_source.h"
#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/scene/registry.h"
#include "progress/scene_flow.h"

class UIManager : public pz::Component {
  public:
    /// The click sound.
    pz::Ref<pz::AudioSource> clip;
    pz::EntityRef optionsPanel;

    void onFrame() override;

    void OptionsPanel();
    void Return();
    void AnotherOptions();
    void GoMainMenu();
    void PlayerMenu();
    void ShopMenu();
    void AyniLeveliAc();
    void SonrakiLeveleGec();
    void QuitGame();
    void PlaysoundButton();

    static void describe(pz::Describe<UIManager>& d) {
        d.field("clip", &UIManager::clip)
            .field("optionsPanel", &UIManager::optionsPanel)
            .op("OptionsPanel", &UIManager::OptionsPanel)
            .op("Return", &UIManager::Return)
            .op("AnotherOptions", &UIManager::AnotherOptions)
            .op("GoMainMenu", &UIManager::GoMainMenu)
            .op("PlayerMenu", &UIManager::PlayerMenu)
            .op("ShopMenu", &UIManager::ShopMenu)
            .op("AyniLeveliAc", &UIManager::AyniLeveliAc)
            .op("SonrakiLeveleGec", &UIManager::SonrakiLeveleGec)
            .op("QuitGame", &UIManager::QuitGame)
            .op("PlaysoundButton", &UIManager::PlaysoundButton);
    }

  private:
    scene_flow::OdakTakibi odak_;
};

class SceneTransitionManager : public pz::Component {
  public:
    void SceneTransition(std::string sceneName);

    static void describe(pz::Describe<SceneTransitionManager>& d) {
        d.op("SceneTransition", &SceneTransitionManager::SceneTransition);
    }
};
