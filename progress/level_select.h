#pragma once
// Two more level-select screens: `BolumSistemi` opens numbered buttons up to one past "Bolum";
// `anaMenuKontrol` lays the level buttons out in rows and covers each closed one with a lock.
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/scene/registry.h"
#include "platform/ui/button.h"

class BolumSistemi : public pz::Component {
  public:
    /// Each button's entity is named by its level number ("1", "2", …).
    std::vector<pz::Ref<pz::Button>> buttonlar;

    void onStart() override;
    void KilitSistemi();
    void BolumAc(std::string bolumismi);
    void HerseyiSil();

    static void describe(pz::Describe<BolumSistemi>& d) {
        d.field("buttonlar", &BolumSistemi::buttonlar)
            .op("KilitSistemi", &BolumSistemi::KilitSistemi)
            .op("BolumAc", &BolumSistemi::BolumAc)
            .op("HerseyiSil", &BolumSistemi::HerseyiSil);
    }
};

class anaMenuKontrol : public pz::Component {
  public:
    /// Found by name before the first frame: one child per level, and one lock icon per level.
    pz::EntityRef leveller;
    pz::EntityRef kilitler;

    void onStart() override;
    void butonSec(int gelenButon);
    void levellerButon(int gelenLevel);
    void herseyiSil();

    static void describe(pz::Describe<anaMenuKontrol>& d) {
        d.field("leveller", &anaMenuKontrol::leveller)
            .field("kilitler", &anaMenuKontrol::kilitler)
            .op("butonSec", &anaMenuKontrol::butonSec)
            .op("levellerButon", &anaMenuKontrol::levellerButon)
            .op("herseyiSil", &anaMenuKontrol::herseyiSil);
    }
};
