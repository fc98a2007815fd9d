#include "progress/scene_flow.h"

#include <filesystem>

#include "core/save_keys.h"
#include "platform/engine/app.h"
#include "platform/engine/entity.h"
#include "platform/engine/log.h"
#include "platform/engine/time.h"
#include "platform/scene/assets.h"
#include "platform/scene/scene_manager.h"
#include "platform/store/prefs.h"

namespace scene_flow {
namespace {
const char* kAnaMenu = "AnaMenu";

bool guvenliAd(const std::string& name) {
    return !name.empty() && name.find('/') == std::string::npos && name.find("..") == std::string::npos;
}
}  // namespace

bool var(const std::string& name) {
    if (!guvenliAd(name)) return false;
    std::error_code ec;
    return std::filesystem::is_regular_file(pz::Assets::fullPath("scenes/" + name + ".json"), ec);
}

bool ac(const std::string& name) {
    pz::SceneManager* sm = pz::SceneManager::current();
    if (!sm) {
        pz::log("scene \"" + name + "\": no scene manager to load it");
        return false;
    }
    if (!var(name)) {
        pz::log("scene \"" + name + "\" is not built yet; staying here");
        return false;
    }
    sm->loadScene(name);
    return true;
}

std::string buildAdi(int buildIndex) {
    pz::SceneManager* sm = pz::SceneManager::current();
    if (!sm || buildIndex < 0) return "";
    const auto& list = sm->buildList();
    if (buildIndex >= static_cast<int>(list.size())) return kAnaMenu;
    return list[static_cast<size_t>(buildIndex)];
}

bool ac(int buildIndex) {
    std::string name = buildAdi(buildIndex);
    if (name.empty()) {
        pz::log("scene number " + std::to_string(buildIndex) + " is not in the build; staying here");
        return false;
    }
    return ac(name);
}

bool yenidenAc() {
    pz::SceneManager* sm = pz::SceneManager::current();
    if (!sm || sm->activeName().empty()) {
        pz::log("no loaded scene to load again");
        return false;
    }
    int i = sm->activeBuildIndex();
    return i >= 0 ? ac(i) : ac(sm->activeName());
}

bool sonrakiniAc() {
    pz::SceneManager* sm = pz::SceneManager::current();
    int i = sm ? sm->activeBuildIndex() : -1;
    if (i < 0) {
        // Outside the build there is no "next"; the main menu is where the build ends too.
        pz::log("scene \"" + (sm ? sm->activeName() : std::string()) + "\" is not in the build; loading " + kAnaMenu);
        return ac(std::string(kAnaMenu));
    }
    return ac(i + 1);
}

void herseyiSilVeYenidenAc() {
    pz::Prefs::deleteAll();
    yenidenAc();
}

bool levelSahnesi() {
    pz::SceneManager* sm = pz::SceneManager::current();
    if (!sm) return false;
    const std::string& name = sm->activeName();
    return name == "GEZI" || keys::levelNumber(name).has_value();
}

bool OdakTakibi::kaybedildi() {
    bool simdi = pz::App::focused;
    bool kayip = onceki_ && !simdi;
    onceki_ = simdi;
    return kayip;
}

bool OdakTakibi::duraklatmali(const pz::EntityRef& optionsPanel) {
    if (!kaybedildi() || !levelSahnesi() || pz::Time::timeScale == 0) return false;
    pz::Entity* p = optionsPanel.get();
    return p && !p->activeSelf();
}

}  // namespace scene_flow
