#include "faith/sure_metinleri.h"

#include <cstdint>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/scene/asset_path.h"
#include "platform/scene/loader.h"
#include "platform/ui/text_page.h"

namespace {

using json = nlohmann::json;

// Suras run 1 to 114 and none has more than 286 verses.
constexpr int kSuraCount = 114, kMaxVerse = 286;

// Where a check failed: the file, then the entry ("sura 2, verse 255").
struct Yer {
    std::string file, entry;
    Yer at(const std::string& more) const { return {file, entry.empty() ? more : entry + ", " + more}; }
    [[noreturn]] void fail(const std::string& what) const {
        throw std::runtime_error(file + (entry.empty() ? "" : ", " + entry) + ": " + what);
    }
};

// Read as the scene files are: at most 16 MiB, nested at most 600 deep (a deeper file would
// overflow the stack of anything that walks it), the file named in every refusal.
// A path refused names the file that gave it (`namedBy`, at `field`), if another file did.
json oku(const std::string& rel, const Yer* namedBy = nullptr, const char* field = "") {
    std::string full;
    try {
        full = pz::assetPath(rel);
    } catch (const pz::AssetPathError& e) {
        if (namedBy) namedBy->fail(std::string("\"") + field + "\": " + e.what());
        throw std::runtime_error(e.what());
    }
    try {
        return pz::readJsonFile(full);
    } catch (const pz::LoadError& e) {
        throw std::runtime_error(e.what());
    }
}

const json& alan(const json& j, const char* key, const Yer& w) {
    if (!j.is_object()) w.fail("expected an object");
    auto it = j.find(key);
    if (it == j.end()) w.fail(std::string("no \"") + key + "\"");
    return *it;
}

std::string metin(const json& j, const char* key, const Yer& w) {
    const json& v = alan(j, key, w);
    if (!v.is_string() || v.get_ref<const std::string&>().empty())
        w.fail(std::string("\"") + key + "\" must be a non-empty string");
    return v.get<std::string>();
}

int sayi(const json& j, const char* key, int hi, const Yer& w) {
    const json& v = alan(j, key, w);
    if (!v.is_number_integer()) w.fail(std::string("\"") + key + "\" must be a whole number, not " + pz::shown(v));
    const bool inRange = v.is_number_unsigned() ? v.get<uint64_t>() >= 1 && v.get<uint64_t>() <= uint64_t(hi)
                                                : v.get<int64_t>() >= 1 && v.get<int64_t>() <= hi;
    if (!inRange)
        w.fail(std::string("\"") + key + "\" is " + pz::shown(v) + "; it must be from 1 to " + std::to_string(hi));
    return v.get<int>();
}

const json& liste(const json& j, const char* key, const Yer& w) {
    const json& v = alan(j, key, w);
    if (!v.is_array()) w.fail(std::string("\"") + key + "\" must be a list");
    return v;
}

const json& nesne(const json& j, const char* key, const Yer& w) {
    const json& v = alan(j, key, w);
    if (!v.is_object()) w.fail(std::string("\"") + key + "\" must be an object");
    return v;
}

pz::PageBlock blok(pz::PageBlock::Kind k, std::map<std::string, std::string> text) {
    pz::PageBlock b;
    b.kind = k;
    b.text = std::move(text);
    return b;
}

}  // namespace

std::unique_ptr<SureKitabi> SureKitabi::yukle(const std::string& meaningsRel) {
    const json m = oku(meaningsRel);
    const Yer mw{meaningsRel, ""};
    const std::string versesRel = metin(m, "verses", mw);
    const json v = oku(versesRel, &mw, "verses");
    const Yer vw{versesRel, ""};
    auto k = std::make_unique<SureKitabi>();
    const json& besmele = nesne(m, "besmele", mw);
    k->besmeleTr = metin(besmele, "okunus", mw.at("besmele"));
    k->besmeleEn = metin(besmele, "reading", mw.at("besmele"));
    const json& anlamlar = nesne(m, "suras", mw);
    const json& sureler = liste(v, "suras", vw);
    for (size_t i = 0; i < sureler.size(); ++i) {
        const json& s = sureler[i];
        const Yer sw = vw.at("sura entry " + std::to_string(i + 1));
        Sure sure;
        sure.no = sayi(s, "chapter", kSuraCount, sw);
        const std::string key = std::to_string(sure.no);
        const Yer vsw = vw.at("sura " + key);
        const Yer at = mw.at("sura " + key);
        if (!anlamlar.contains(key)) at.fail("missing");
        const json& ms = anlamlar[key];
        sure.baslikTr = metin(ms, "tr", at);
        sure.baslikEn = metin(ms, "en", at);
        const json& ayetler = liste(s, "verses", vsw);
        const json& anlamAyetler = nesne(ms, "verses", at);
        for (size_t j = 0; j < ayetler.size(); ++j) {
            const json& a = ayetler[j];
            SureAyet ayet;
            ayet.ayet = sayi(a, "verse", kMaxVerse, vsw.at("verse entry " + std::to_string(j + 1)));
            const std::string no = std::to_string(ayet.ayet);
            const Yer vat = at.at("verse " + no);
            const Yer aw = vw.at("verse " + key + ":" + no);
            if (!anlamAyetler.contains(no)) vat.fail("missing");
            const json& mv = anlamAyetler[no];
            ayet.arapca = metin(a, "arabic", aw);
            ayet.okunusTr = metin(mv, "okunus", vat);
            ayet.okunusEn = metin(mv, "reading", vat);
            ayet.anlamTr = metin(mv, "tr", vat);
            ayet.anlamEn = metin(mv, "en", vat);
            if (sure.no == 1 && ayet.ayet == 1) k->besmeleArapca = ayet.arapca;
            sure.ayetler.push_back(std::move(ayet));
        }
        // Fâtiha opens with the besmele; Âyetü'l-Kürsî is a verse from the middle of a sura.
        sure.besmele = sure.no != 1 && !(sure.ayetler.size() == 1 && sure.ayetler[0].ayet != 1);
        k->sureler[sure.no] = std::move(sure);
    }
    if (k->besmeleArapca.empty()) vw.fail("al-Fâtiha's first verse is missing");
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
        out.push_back(blok(pz::PageBlock::Para, {{"tr", k.besmeleTr}, {"en", k.besmeleEn}}));
    }
    // The reading is a numbered step, so its number is the verse's number. Both readings are
    // written by hand in the meanings file; the Arabic goes on as extracted.
    for (const SureAyet& a : s.ayetler) {
        out.push_back(blok(pz::PageBlock::Arabic, {{"ar", a.arapca}}));
        auto tur = baslikli ? pz::PageBlock::Step : pz::PageBlock::Para;
        out.push_back(blok(tur, {{"tr", a.okunusTr}, {"en", a.okunusEn}}));
        out.push_back(blok(pz::PageBlock::Note, {{"tr", a.anlamTr}, {"en", a.anlamEn}}));
    }
    return out;
}

void SureMetinleri::onCreate() {
    if (!kitap) return;
    pz::Engine* e = pz::Engine::current();
    if (!e) return;
    for (pz::TextPage* p : e->findAll<pz::TextPage>()) {
        // All of a page's slots in one pass (the page caps what it takes).
        p->fillSlots([this](const std::string& slot) -> std::optional<std::vector<pz::PageBlock>> {
            bool sure = slot.rfind("sure:", 0) == 0;
            if (!sure && slot.rfind("ayet:", 0) != 0) return std::nullopt;
            int no = std::atoi(slot.c_str() + 5);
            auto it = kitap->sureler.find(no);
            if (it == kitap->sureler.end()) {
                pz::Log::write("SureMetinleri: no sura " + std::to_string(no) + " in " + kitap->path);
                return std::nullopt;
            }
            return bloklar(it->second, *kitap, sure);
        });
    }
}
