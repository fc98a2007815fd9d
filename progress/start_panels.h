#pragma once
// `DelayStartScript` freezes a starting scene for a four-second countdown; `infoPanel` opens
// and closes the main menu's information, credits and user-registration panels.
#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/routine.h"
#include "platform/scene/registry.h"

class DelayStartScript : public pz::Component {
  public:
    /// Shown while the game is frozen.
    pz::EntityRef countDown;
    /// The level's pause panel: while it is open when the countdown ends, the pause holds.
    pz::EntityRef pausePanel;
    /// Counts down when the scene starts; off, it only counts in after a resume (countIn).
    bool atStart = true;
    /// Real seconds of the freeze.
    static constexpr double kSure = 4;

    void onStart() override;
    /// Real seconds left of the freeze (0 once it is over).
    double kalan() const;
    /// Time stands still for the count (or for the easy start's first flap).
    bool holding() const { return holding_; }
    /// The easy start: the count is over and the level waits, frozen, for the first flap.
    bool waitingForFirstFlap() const { return waiting_; }
    /// Keeps time at 0 for `seconds` more of real time at least, shown as the countdown; then
    /// time runs (unless the pause panel is open).
    void countIn(double seconds);

    static void describe(pz::Describe<DelayStartScript>& d) {
        d.field("countDown", &DelayStartScript::countDown)
            .field("pausePanel", &DelayStartScript::pausePanel)
            .field("atStart", &DelayStartScript::atStart);
    }

  private:
    pz::Routine geriSayim();
    bool duraklatildi() const;
    double bitis = 0;
    double sure_ = kSure;
    bool holding_ = false, waiting_ = false, flapped_ = false;
};

class infoPanel : public pz::Component {
  public:
    pz::EntityRef InfoPanel;
    pz::EntityRef CreditsPanel;
    pz::EntityRef KullaniciKayitPanel;

    void onStart() override;

    void infoPanelAc();
    void infoPanelKapat();
    void CreditsPanelAc();
    void CreditsPanelKapat();
    void KullaniciKayitPanelAc();
    void KullaniciKayitPanelKapat();

    static void describe(pz::Describe<infoPanel>& d) {
        d.field("InfoPanel", &infoPanel::InfoPanel)
            .field("CreditsPanel", &infoPanel::CreditsPanel)
            .field("KullaniciKayitPanel", &infoPanel::KullaniciKayitPanel)
            .op("infoPanelAc", &infoPanel::infoPanelAc)
            .op("infoPanelKapat", &infoPanel::infoPanelKapat)
            .op("CreditsPanelAc", &infoPanel::CreditsPanelAc)
            .op("CreditsPanelKapat", &infoPanel::CreditsPanelKapat)
            .op("KullaniciKayitPanelAc", &infoPanel::KullaniciKayitPanelAc)
            .op("KullaniciKayitPanelKapat", &infoPanel::KullaniciKayitPanelKapat);
    }
};
