#pragma once
// Language switching by string replacement: every UI text loaded with the scene whose string
// equals one side of a translation pair is given the other language's side. The pairs come
// from the scene and from the text tables of assets/text the scene names. Texts that appear
// later (spawned templates, words a component writes, world signs, input placeholders) are
// given the chosen language too, at the end of the frame they show up in.
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/scene/assets.h"
#include "platform/scene/registry.h"
#include "platform/ui/text.h"
#include "platform/ui/text_page.h"

/// One translation pair.
struct SahnedekiCevirici {
    std::string Turkcesi;
    std::string Ingilizcesi;

    SahnedekiCevirici() = default;
    SahnedekiCevirici(std::string turkcesi, std::string ingilizcesi)
        : Turkcesi(std::move(turkcesi)), Ingilizcesi(std::move(ingilizcesi)) {}
};

/// The pairs of one text table (assets/text/NAME.json), in the table's order. A row numbered
/// with "{n}" on both sides gives one pair per number from 0 to 99; rows with other slots are
/// patterns for strings built at run time, not exact strings, and are left out.
class CeviriTablosu : public pz::Asset {
  public:
    std::vector<SahnedekiCevirici> ciftler;
    static void registerLoader();
};

class Language : public pz::Component {
  public:
    std::vector<pz::Ref<pz::Text>> SahnelerdekiTextler;
    std::vector<SahnedekiCevirici> Ceviriler;
    /// Text tables whose pairs follow the scene's own in `Ceviriler` (added before the first frame).
    std::vector<const CeviriTablosu*> tablolar;

    void onStart() override;
    void onLateFrame() override;

    /// Switches and keeps the choice in the store, so the next scene opens in it too.
    void DilDegistir(std::string Dil);
    void Cevir(std::string CevirelecekDil);
    /// The language the texts are in now: "Turkcesi" or "Ingilizcesi".
    const std::string& dil() const { return dil_; }
    /// `s` after the pairs in list order, each replacing either of its sides by the chosen one.
    std::string cevrilmis(const std::string& s, bool turkce);

    static void describe(pz::Describe<Language>& d);

  private:
    // Long pages carry both languages themselves: a switch picks theirs.
    std::vector<pz::Ref<pz::TextPage>> sayfalar_;
    std::string dil_ = "Turkcesi";
    std::string kayitli_;  // the kept choice, until the first frame applies it
    // What each string became, per language; cleared when the pairs change.
    std::unordered_map<std::string, std::string> bellek_[2];
    std::unordered_map<std::string, bool> turkceMi_;  // is it the Turkish side of a pair (not also English)
    size_t ciftSayisi_ = 0;
    void bellegiTazele();
    /// Every text of the scene now in the other language put in `turkce`'s (all of them: or
    /// only those that read as the Turkish side of a pair).
    void hepsiniCevir(bool turkce, bool hepsi);
    void showChosenButton();
};

namespace pz {
template <>
struct Codec<SahnedekiCevirici> {
    static void read(SahnedekiCevirici& v, const json& j, ReadContext& c);
    static json write(const SahnedekiCevirici& v, const WriteContext&) {
        return {{"Turkcesi", v.Turkcesi}, {"Ingilizcesi", v.Ingilizcesi}};
    }
};
}  // namespace pz
