#include "faith/namaz_hocasi.h"

#include "platform/engine/time.h"
#include "progress/level_locks.h"
#include "progress/scene_flow.h"

namespace {
// Showing a shown panel or hiding a hidden one is harmless, and the other panels stay as they are.
void goster(const pz::EntityRef& panel, bool acik) {
    if (pz::Entity* p = panel.get()) p->setActive(acik);
}
}  // namespace

void NamazHocasi::describe(pz::Describe<NamazHocasi>& d) {
    d.field("Namaz", &NamazHocasi::Namaz);
    d.field("NamazResim", &NamazHocasi::NamazResim);
    d.field("SabahPanel", &NamazHocasi::SabahPanel);
    d.field("OglePanel", &NamazHocasi::OglePanel);
    d.field("IkindiPanel", &NamazHocasi::IkindiPanel);
    d.field("AksamPanel", &NamazHocasi::AksamPanel);
    d.field("YatsıPanel", &NamazHocasi::YatsıPanel);
    d.field("CumaPanel", &NamazHocasi::CumaPanel);
    d.field("CenazePanel", &NamazHocasi::CenazePanel);
    d.field("AbdestPanel", &NamazHocasi::AbdestPanel);
    d.field("TeyemmumPanel", &NamazHocasi::TeyemmumPanel);
    d.field("GusulPanel", &NamazHocasi::GusulPanel);
    d.field("SurePanel", &NamazHocasi::SurePanel);
    d.field("DuaPanel", &NamazHocasi::DuaPanel);
    d.field("TesbihatPanel", &NamazHocasi::TesbihatPanel);
    d.op("NamazPanelAc", &NamazHocasi::NamazPanelAc).op("NamazPanelKapat", &NamazHocasi::NamazPanelKapat);
    d.op("NamazResimPanelAc", &NamazHocasi::NamazResimPanelAc)
        .op("NamazResimPanelKapat", &NamazHocasi::NamazResimPanelKapat);
    d.op("SabahPanelAc", &NamazHocasi::SabahPanelAc).op("SabahPanelKapat", &NamazHocasi::SabahPanelKapat);
    d.op("OglePanelAc", &NamazHocasi::OglePanelAc).op("OglePanelKapat", &NamazHocasi::OglePanelKapat);
    d.op("IkindiPanelAc", &NamazHocasi::IkindiPanelAc).op("IkindiPanelKapat", &NamazHocasi::IkindiPanelKapat);
    d.op("AksamPanelAc", &NamazHocasi::AksamPanelAc).op("AksamPanelKapat", &NamazHocasi::AksamPanelKapat);
    d.op("YatsıPanelAc", &NamazHocasi::YatsıPanelAc).op("YatsıPanelKapat", &NamazHocasi::YatsıPanelKapat);
    d.op("CumaPanelAc", &NamazHocasi::CumaPanelAc).op("CumaPanelKapat", &NamazHocasi::CumaPanelKapat);
    d.op("CenazePanelAc", &NamazHocasi::CenazePanelAc).op("CenazePanelKapat", &NamazHocasi::CenazePanelKapat);
    d.op("AbdestPanelAc", &NamazHocasi::AbdestPanelAc).op("AbdestPanelKapat", &NamazHocasi::AbdestPanelKapat);
    d.op("TeyemmumPanelAc", &NamazHocasi::TeyemmumPanelAc).op("TeyemmumPanelKapat", &NamazHocasi::TeyemmumPanelKapat);
    d.op("GusulPanelAc", &NamazHocasi::GusulPanelAc).op("GusulPanelKapat", &NamazHocasi::GusulPanelKapat);
    d.op("SurePanelAc", &NamazHocasi::SurePanelAc).op("SurePanelKapat", &NamazHocasi::SurePanelKapat);
    d.op("DuaPanelAc", &NamazHocasi::DuaPanelAc).op("DuaPanelKapat", &NamazHocasi::DuaPanelKapat);
    d.op("TesbihatPanelAc", &NamazHocasi::TesbihatPanelAc).op("TesbihatPanelKapat", &NamazHocasi::TesbihatPanelKapat);
    d.op("ButtonTiklamaSesi", &NamazHocasi::ButtonTiklamaSesi)
        .op("AnaMenuDon", &NamazHocasi::AnaMenuDon)
        .op("ZikirmatikDon", &NamazHocasi::ZikirmatikDon)
        .op("NamazHocasiAc", &NamazHocasi::NamazHocasiAc);
}

// Time runs again here, even when a paused level led to the guide.
void NamazHocasi::onStart() { pz::Time::timeScale = 1; }

void NamazHocasi::NamazPanelAc() { goster(Namaz, true); }
void NamazHocasi::NamazPanelKapat() { goster(Namaz, false); }
void NamazHocasi::NamazResimPanelAc() { goster(NamazResim, true); }
void NamazHocasi::NamazResimPanelKapat() { goster(NamazResim, false); }
void NamazHocasi::SabahPanelAc() { goster(SabahPanel, true); }
void NamazHocasi::SabahPanelKapat() { goster(SabahPanel, false); }
void NamazHocasi::OglePanelAc() { goster(OglePanel, true); }
void NamazHocasi::OglePanelKapat() { goster(OglePanel, false); }
void NamazHocasi::IkindiPanelAc() { goster(IkindiPanel, true); }
void NamazHocasi::IkindiPanelKapat() { goster(IkindiPanel, false); }
void NamazHocasi::AksamPanelAc() { goster(AksamPanel, true); }
void NamazHocasi::AksamPanelKapat() { goster(AksamPanel, false); }
void NamazHocasi::YatsıPanelAc() { goster(YatsıPanel, true); }
void NamazHocasi::YatsıPanelKapat() { goster(YatsıPanel, false); }
void NamazHocasi::CumaPanelAc() { goster(CumaPanel, true); }
void NamazHocasi::CumaPanelKapat() { goster(CumaPanel, false); }
void NamazHocasi::CenazePanelAc() { goster(CenazePanel, true); }
void NamazHocasi::CenazePanelKapat() { goster(CenazePanel, false); }
void NamazHocasi::AbdestPanelAc() { goster(AbdestPanel, true); }
void NamazHocasi::AbdestPanelKapat() { goster(AbdestPanel, false); }
void NamazHocasi::TeyemmumPanelAc() { goster(TeyemmumPanel, true); }
void NamazHocasi::TeyemmumPanelKapat() { goster(TeyemmumPanel, false); }
void NamazHocasi::GusulPanelAc() { goster(GusulPanel, true); }
void NamazHocasi::GusulPanelKapat() { goster(GusulPanel, false); }
void NamazHocasi::SurePanelAc() { goster(SurePanel, true); }
void NamazHocasi::SurePanelKapat() { goster(SurePanel, false); }
void NamazHocasi::DuaPanelAc() { goster(DuaPanel, true); }
void NamazHocasi::DuaPanelKapat() { goster(DuaPanel, false); }
void NamazHocasi::TesbihatPanelAc() { goster(TesbihatPanel, true); }
void NamazHocasi::TesbihatPanelKapat() { goster(TesbihatPanel, false); }

void NamazHocasi::ButtonTiklamaSesi() { butonTiklamaSesiCal(); }
// Scene loads by name leave the time scale as it is.
void NamazHocasi::AnaMenuDon() { scene_flow::ac(std::string("AnaMenu")); }
void NamazHocasi::ZikirmatikDon() { scene_flow::ac(std::string("Zikirmatik")); }
void NamazHocasi::NamazHocasiAc() { scene_flow::ac(std::string("NamazHocasi")); }
