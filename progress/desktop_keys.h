#pragma once
// The keys a desktop player expects: Esc pauses a running level, closes the open dialog or
// goes back; M switches the music and the game sounds off together (and on again); F11
// toggles fullscreen. One per screen, with the screen's own controls to press.
#include <vector>

#include "platform/engine/component.h"
#include "platform/scene/registry.h"
#include "platform/ui/button.h"

class DesktopKeys : public pz::Component {
  public:
    /// The dialogs' close controls, topmost first: Esc presses the first one shown.
    std::vector<pz::Ref<pz::Button>> kapatmaDugmeleri;
    /// Pressed by Esc when no dialog is open and the level is running (the pause button).
    pz::Ref<pz::Button> duraklatmaDugmesi;
    /// Pressed by Esc when no dialog is open and there is nothing to pause (a menu's back).
    pz::Ref<pz::Button> geriDugmesi;

    void onFrame() override;

    /// M: both switches off when either is on, else both on; applied at once to what plays.
    static void sesiAcKapat();

    static void describe(pz::Describe<DesktopKeys>& d) {
        d.field("kapatmaDugmeleri", &DesktopKeys::kapatmaDugmeleri)
            .field("duraklatmaDugmesi", &DesktopKeys::duraklatmaDugmesi)
            .field("geriDugmesi", &DesktopKeys::geriDugmesi);
    }

  private:
    void geriTusu();
};
