#include "faith/sure_metinleri.h"

#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "faith/readable_transliteration.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/ui/text_page.h"

namespace {

using json = nlohmann::json;

json oku(const std::string& rel) {
    std::ifstream f(pz::Assets::fullPath(rel), std::ios::binary);
    if (!f) throw std::runtime_error(rel + ": cannot read the file");
    try {
        return json::parse(f);
    } catch (const json::exception& e) {
        throw std::runtime_error(rel + ": not JSON: " + e.what());
    }
}

std::string metin(const json& j, const char* key, const std::string& where) {
    if (!j.is_object() || !j.contains(key) || !j[key].is_string() || j[key].get<std::string>().empty())
        throw std::runtime_error(where + ": no \"" + key + "\"");
    return j[key].get<std::string>();
}

pz::PageBlock blok(pz::PageBlock::Kind k, std::map<std::string, std::string> text) {
    pz::PageBlock b;
    b.kind = k;
    b.text = std::move(text);
    return b;
}

}  // namespace

std::unique_ptr<SureKitabi> SureKitabi::yukle(const std::string& meaningsRel) {
    json m = oku(meaningsRel);
    std::string versesRel = metin(m, "verses", meaningsRel);
    json v = oku(versesRel);
    auto k = std::make_unique<SureKitabi>();
    const json& bes = m.contains("besmele") ? m["besmele"] : json();
    k->besmeleTr = metin(bes, "okunus", meaningsRel + ", besmele");
    if (!v.contains("suras") || !v["suras"].is_array()) throw std::runtime_error(versesRel + ": no \"suras\"");
    for (const json& s : v["suras"]) {
        Sure sure;
        sure.no = s.value("chapter", 0);
        std::string key = std::to_string(sure.no);
        std::string at = meaningsRel + ", sura " + key;
        if (!m["suras"].contains(key)) throw std::runtime_error(at + ": missing");
        const json& ms = m["suras"][key];
        sure.baslikTr = metin(ms, "tr", at);
        sure.baslikEn = metin(ms, "en", at);
        for (const json& a : s["verses"]) {
            SureAyet ayet;
            ayet.ayet = a.value("verse", 0);
            std::string no = std::to_string(ayet.ayet);
            std::string vat = at + ", verse " + no;
            if (!ms.contains("verses") || !ms["verses"].contains(no)) throw std::runtime_error(vat + ": missing");
            const json& mv = ms["verses"][no];
            ayet.arapca = metin(a, "arabic", versesRel + ", verse " + key + ":" + no);
            ayet.okunusEn = metin(a, "transliteration", versesRel + ", verse " + key + ":" + no);
            ayet.okunusTr = metin(mv, "okunus", vat);
            ayet.anlamTr = metin(mv, "tr", vat);
            ayet.anlamEn = metin(mv, "en", vat);
            if (sure.no == 1 && ayet.ayet == 1) {
                k->besmeleArapca = ayet.arapca;
                k->besmeleEn = ayet.okunusEn;
            }
            sure.ayetler.push_back(std::move(ayet));
        }
        // Fâtiha opens with the besmele; Âyetü'l-Kürsî is a verse from the middle of a sura.
        sure.besmele = sure.no != 1 && !(sure.ayetler.size() == 1 && sure.ayetler[0].ayet != 1);
        k->sureler[sure.no] = std::move(sure);
    }
    if (k->besmeleArapca.empty()) throw std::runtime_error(versesRel + ": al-Fâtiha's first verse is missing");
    k->path = meaningsRel;
    return k;
}

void SureKitabi::registerLoader() {
    static std::once_flag once;
    std::call_once(once, [] { pz::Assets::setLoader<SureKitabi>(&SureKitabi::yukle); });
}

std::vector<pz::PageBlock> SureMetinleri::bloklar(const Sure& s, const SureKitabi& k, bool baslikli) {
    std::vector<pz::PageBlock> out;
    if (baslikli) out.push_back(blok(pz::PageBlock::Heading, {{"tr", s.baslikTr}, {"en", s.baslikEn}}));
    if (baslikli && s.besmele) {
        out.push_back(blok(pz::PageBlock::Arabic, {{"ar", k.besmeleArapca}}));
        out.push_back(blok(pz::PageBlock::Para, {{"tr", k.besmeleTr}, {"en", readableTransliteration(k.besmeleEn)}}));
    }
    // The reading is a numbered step, so its number is the verse's number. The English reading is
    // respelled from the data set's transliteration; the Arabic goes on as extracted.
    for (const SureAyet& a : s.ayetler) {
        out.push_back(blok(pz::PageBlock::Arabic, {{"ar", a.arapca}}));
        auto tur = baslikli ? pz::PageBlock::Step : pz::PageBlock::Para;
        out.push_back(blok(tur, {{"tr", a.okunusTr}, {"en", readableTransliteration(a.okunusEn)}}));
        out.push_back(blok(pz::PageBlock::Note, {{"tr", a.anlamTr}, {"en", a.anlamEn}}));
    }
    return out;
}

void SureMetinleri::onCreate() {
    if (!kitap) return;
    pz::Engine* e = pz::Engine::current();
    if (!e) return;
    for (pz::TextPage* p : e->findAll<pz::TextPage>()) {
        for (const pz::PageBlock& b : std::vector<pz::PageBlock>(p->blocks())) {
            if (b.kind != pz::PageBlock::Slot) continue;
            bool sure = b.slot.rfind("sure:", 0) == 0;
            if (!sure && b.slot.rfind("ayet:", 0) != 0) continue;
            int no = std::atoi(b.slot.c_str() + 5);
            auto it = kitap->sureler.find(no);
            if (it == kitap->sureler.end()) {
                pz::Log::write("SureMetinleri: no sura " + std::to_string(no) + " in " + kitap->path);
                continue;
            }
            p->fillSlot(b.slot, bloklar(it->second, *kitap, sure));
        }
    }
}
