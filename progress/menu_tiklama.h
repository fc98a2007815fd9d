#pragma once
// What the menu buttons do: on the main menu, on the level select and inside a level.
// In a level it also opens the options panel when the window loses focus, so a phone call
// or a switched window never costs a run.
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/scene/registry.h"
#include "progress/scene_flow.h"

class MenuTiklama : public pz::Component {
  public:
    /// The screen's options panel, hidden in the scene.
    pz::EntityRef optionsPanel;

    void onStart() override;
    void onFrame() override;

    void OptionsPanelAc();
    void OptionsPanelKapat();
    void Return();
    /// Resume with a count-in: hides the options panel, and time runs again after a 3-2-1 on
    /// real time (the scene's DelayStartScript shows it; without one, at once).
    void ResumeWithCountIn();
    /// Real seconds of the resume's count-in.
    static constexpr double kResumeCount = 3;
    void AnaMenuDon();
    void MarketAc();
    void ButtonTiklamaSesi();
    void LevelleriAc();
    void AyniLeveliAc();
    void SonrakiLeveleGec();
    void NamazHocasiAc();
    void ZikirmatikAc();
    void GeziLevelAc();
    void LeaderBoardAc();
    void SkorGetir();
    void QuitGame();
    void HerseyiSil();

    /// The score SkorGetir submits: a whole number from 0 to 1999.
    static int testSkoru();

    void Buton1() { ButonAc(1); }
    void Buton2() { ButonAc(2); }
    void Buton3() { ButonAc(3); }
    void Buton4() { ButonAc(4); }
    void Buton5() { ButonAc(5); }
    void Buton6() { ButonAc(6); }
    void Buton7() { ButonAc(7); }
    void Buton8() { ButonAc(8); }
    void Buton9() { ButonAc(9); }
    void Buton10() { ButonAc(10); }
    void Buton11() { ButonAc(11); }
    void Buton12() { ButonAc(12); }
    void Buton13() { ButonAc(13); }
    void Buton14() { ButonAc(14); }
    void Buton15() { ButonAc(15); }
    void Buton16() { ButonAc(16); }
    void Buton17() { ButonAc(17); }
    void Buton18() { ButonAc(18); }
    void Buton19() { ButonAc(19); }
    void Buton20() { ButonAc(20); }
    void Buton21() { ButonAc(21); }

    static void describe(pz::Describe<MenuTiklama>& d);

  private:
    /// Loads the level scene named by the number n.
    void ButonAc(int n);
    scene_flow::OdakTakibi odak_;
};
