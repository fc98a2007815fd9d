#pragma once
// Scene loads of the menus. Every button that switches scenes goes through here, so a button
// to a screen that is not built yet logs one line and leaves the player where they are.
#include <string>

#include "platform/engine/handle.h"

namespace scene_flow {

/// The scene file assets/scenes/NAME.json is there.
bool var(const std::string& name);
/// Loads `name` at the end of this frame; false (and one log line) when it is not there.
bool ac(const std::string& name);
/// Loads the scene with this build number; a number past the build loads "AnaMenu".
bool ac(int buildIndex);
/// The name a build number stands for ("AnaMenu" past the end, empty below 0).
std::string buildAdi(int buildIndex);
/// Loads the active scene again by its build number (by its name when it is not in the build).
bool yenidenAc();
/// Loads the scene after the active one in the build order.
bool sonrakiniAc();
/// Erases every key of the store, then loads the active scene again, so every component
/// starts from the defaults.
void herseyiSilVeYenidenAc();

/// The active scene is a level ("1" … "21", or the free-roam "GEZI").
bool levelSahnesi();

/// Sees the window lose focus: true once per loss, on the frame it is seen.
class OdakTakibi {
  public:
    bool kaybedildi();
    /// Focus was just lost in a running level and its options panel is closed: the caller opens
    /// it. A level that is already frozen (paused, ended, counting down) has nothing to lose.
    bool duraklatmali(const pz::EntityRef& optionsPanel);

  private:
    bool onceki_ = true;
};

}  // namespace scene_flow
