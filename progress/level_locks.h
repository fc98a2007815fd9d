#pragma once
// What each level button shows (locked or open, its stars): `BolumMantik` on each button reads that level's
// progress value; `LevelKilitSistemi` drives a whole list from "level" and "yildizlar".
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/scene/registry.h"
#include "platform/ui/button.h"

/// On one level button, named like the level's scene ("1" … "21").
class BolumMantik : public pz::Component {
  public:
    pz::EntityRef y1;
    pz::EntityRef y2;
    pz::EntityRef y3;

    void onStart() override;

    static void describe(pz::Describe<BolumMantik>& d) {
        d.field("y1", &BolumMantik::y1).field("y2", &BolumMantik::y2).field("y3", &BolumMantik::y3);
    }

  private:
    void yildizlar(bool a, bool b, bool c);
};

/// A level list: the first "level" buttons open, the stars of "yildizlar" coloured in.
/// Each button's second child is its star row; the row's children are the star images.
class LevelKilitSistemi : public pz::Component {
  public:
    std::vector<pz::Ref<pz::Button>> leveller;
    std::string yildizSayisi_S;
    std::vector<std::string> yeniYildizlar;

    void onStart() override;

    void kilitleriAc();
    void yildizlariDoldur();
    void yildizlariAktifEt();
    void AnaMenuDon();
    void MarketAc();
    void ButtonTiklamaSesi();
    void LevelleriAc();
    void NamazHocasiAc();
    /// The scene name at build number `id` (empty when there is none).
    std::string levelAdi(int id) const;
    void levelAc(int id);
    void QuitGame();

    static void describe(pz::Describe<LevelKilitSistemi>& d) {
        d.field("leveller", &LevelKilitSistemi::leveller)
            .field("yildizSayisi_S", &LevelKilitSistemi::yildizSayisi_S)
            .field("yeniYildizlar", &LevelKilitSistemi::yeniYildizlar)
            .op("kilitleriAc", &LevelKilitSistemi::kilitleriAc)
            .op("yildizlariDoldur", &LevelKilitSistemi::yildizlariDoldur)
            .op("yildizlariAktifEt", &LevelKilitSistemi::yildizlariAktifEt)
            .op("AnaMenuDon", &LevelKilitSistemi::AnaMenuDon)
            .op("MarketAc", &LevelKilitSistemi::MarketAc)
            .op("ButtonTiklamaSesi", &LevelKilitSistemi::ButtonTiklamaSesi)
            .op("LevelleriAc", &LevelKilitSistemi::LevelleriAc)
            .op("NamazHocasiAc", &LevelKilitSistemi::NamazHocasiAc)
            .op("levelAc", &LevelKilitSistemi::levelAc)
            .op("QuitGame", &LevelKilitSistemi::QuitGame);
    }
};

/// Plays the `Button` clip of the scene's AudioManager at full volume (nothing without one).
void butonTiklamaSesiCal();
