#pragma once
// The gold shop screen: one slot per item of its list, a large picture of the chosen item,
// and a balance of its own that lives only as long as the scene.
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/render/sprite.h"
#include "platform/scene/loader.h"
#include "platform/scene/registry.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

/// An entry of the shop's list; the scene file sets each one.
struct Itemler {
    std::string Isim;
    const pz::Sprite* Resim = nullptr;
    /// The price in gold.
    int Fiyat = 0;
    bool Alinmadurum = false;

    Itemler() = default;
    Itemler(std::string isim, const pz::Sprite* resim, int fiyat, bool alinmadurum)
        : Isim(std::move(isim)), Resim(resim), Fiyat(fiyat), Alinmadurum(alinmadurum) {}
};

class CogaltmaShop : public pz::Component {
  public:
    pz::TemplateRef Slot;
    std::vector<Itemler> items;
    pz::Ref<pz::Image> ortadakiresim;
    /// The player's gold, a count.
    int Para = 0;
    /// Each slot sits this far (canvas pixels) from the one before it.
    pz::Vec2 aralik{0, 0};
    /// What a bought slot's button reads.
    std::string alindiYazi = "Satın Alındı";
    /// Shows the balance; and the notice a refused purchase shows for 1.5 s with its text
    /// (how much balance is missing).
    pz::Ref<pz::Text> paraYazi;
    pz::EntityRef bakiyeYok;
    pz::Ref<pz::Text> bakiyeYokMetni;

    void onStart() override;
    void onFrame() override;
    /// Builds one slot per item under the shop's own entity.
    void MarketiCagir();
    void SatinAl(int id, pz::Entity* obje);
    void Duzelt();

    static void describe(pz::Describe<CogaltmaShop>& d);
};

namespace pz {
/// An item in a scene file: {"Isim": …, "Resim": sprite path, "Fiyat": n, "Alinmadurum": b}.
template <>
struct Codec<Itemler> {
    static void read(Itemler& v, const json& j, ReadContext& c);
    static json write(const Itemler& v, const WriteContext& w);
};
}  // namespace pz
