#pragma once
// Puts the suras on the guide's pages: every {"kind": "slot", "slot": "sure:N"} of a TextPage
// in the scene becomes sura N's title, the besmele, and per verse its Arabic text (verbatim
// from the extracted package file), its readings in Turkish and English letters and its meaning
// (all three written by hand in the meanings file).
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/scene/assets.h"
#include "platform/scene/registry.h"
#include "platform/ui/text_pages.h"

/// assets/text/faith_suras.json and faith_sura_meanings.json together.
struct SureAyet {
    int ayet = 0;
    std::string arapca, okunusTr, okunusEn, anlamTr, anlamEn;
};
struct Sure {
    int no = 0;
    std::string baslikTr, baslikEn;
    bool besmele = true;  // read before the sura (not before Fâtiha, whose first verse it is)
    std::vector<SureAyet> ayetler;
};

class SureKitabi : public pz::Asset {
  public:
    std::string besmeleArapca, besmeleTr, besmeleEn;
    std::map<int, Sure> sureler;
    /// Throws std::runtime_error naming the file and the verse.
    static std::unique_ptr<SureKitabi> yukle(const std::string& meaningsRel);
    static void registerLoader();
};

class SureMetinleri : public pz::Component {
  public:
    /// The meanings file; it names the extracted verses file it goes with.
    const SureKitabi* kitap = nullptr;

    void onCreate() override;

    /// The blocks of one sura: "sure:N" slots get its title, the besmele and numbered verses;
    /// "ayet:N" slots (a verse quoted inside a page's own steps) the verses alone.
    static std::vector<pz::PageBlock> bloklar(const Sure& s, const SureKitabi& k, bool baslikli);

    static void describe(pz::Describe<SureMetinleri>& d) {
        SureKitabi::registerLoader();
        d.field("kitap", &SureMetinleri::kitap);
    }
};
