#pragma once
// The prayer guide: fifteen information panels, each opened and closed by its own buttons
// (several may be open at once), navigation to the main menu, the dhikr counter and this
// guide again, and the button click.
#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/scene/registry.h"

class NamazHocasi : public pz::Component {
  public:
    pz::EntityRef Namaz;
    pz::EntityRef NamazResim;
    pz::EntityRef SabahPanel;
    pz::EntityRef OglePanel;
    pz::EntityRef IkindiPanel;
    pz::EntityRef AksamPanel;
    pz::EntityRef YatsıPanel;
    pz::EntityRef CumaPanel;
    pz::EntityRef CenazePanel;
    pz::EntityRef AbdestPanel;
    pz::EntityRef TeyemmumPanel;
    pz::EntityRef GusulPanel;
    pz::EntityRef SurePanel;
    pz::EntityRef DuaPanel;
    pz::EntityRef TesbihatPanel;

    void onStart() override;

    void NamazPanelAc();
    void NamazPanelKapat();
    void NamazResimPanelAc();
    void NamazResimPanelKapat();
    void SabahPanelAc();
    void SabahPanelKapat();
    void OglePanelAc();
    void OglePanelKapat();
    void IkindiPanelAc();
    void IkindiPanelKapat();
    void AksamPanelAc();
    void AksamPanelKapat();
    void YatsıPanelAc();
    void YatsıPanelKapat();
    void CumaPanelAc();
    void CumaPanelKapat();
    void CenazePanelAc();
    void CenazePanelKapat();
    void AbdestPanelAc();
    void AbdestPanelKapat();
    void TeyemmumPanelAc();
    void TeyemmumPanelKapat();
    void GusulPanelAc();
    void GusulPanelKapat();
    void SurePanelAc();
    void SurePanelKapat();
    void DuaPanelAc();
    void DuaPanelKapat();
    void TesbihatPanelAc();
    void TesbihatPanelKapat();

    void ButtonTiklamaSesi();
    void AnaMenuDon();
    void ZikirmatikDon();
    void NamazHocasiAc();

    static void describe(pz::Describe<NamazHocasi>& d);
};
