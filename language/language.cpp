#include "language/language.h"

#include <fstream>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <utility>

#include "core/save_keys.h"
#include "platform/engine/engine.h"
#include "platform/scene/asset_path.h"
#include "platform/ui/button.h"
#include "world/level_props.h"

using namespace pz;

namespace {

// Numbered rows are expanded for 0 to this: the levels, the board's lines.
constexpr int kNumbered = 99;

std::string fill(std::string s, int n) {
    for (size_t at; (at = s.find("{n}")) != std::string::npos;) s.replace(at, 3, std::to_string(n));
    return s;
}

bool hasSlot(const std::string& s) {
    auto open = s.find('{');
    return open != std::string::npos && s.find('}', open) != std::string::npos;
}

std::unique_ptr<CeviriTablosu> loadTable(const std::string& rel) {
    std::ifstream in(assetPath(rel));
    if (!in) throw std::runtime_error(rel + ": cannot open the text table");
    // In the file's order: it is the order the pairs are searched in.
    nlohmann::ordered_json doc = nlohmann::ordered_json::parse(in, nullptr, false);
    if (!doc.is_object() || !doc.contains("texts") || !doc["texts"].is_object())
        throw std::runtime_error(rel +
                                 ": not a text table ({\"version\": 1, \"texts\": {KEY: {\"tr\": …, \"en\": …}}})");
    auto t = std::make_unique<CeviriTablosu>();
    for (auto& [key, row] : doc["texts"].items()) {
        if (!row.is_object() || !row.contains("tr") || !row.contains("en") || !row["tr"].is_string() ||
            !row["en"].is_string())
            throw std::runtime_error(rel + ": \"" + key + "\" needs \"tr\" and \"en\" strings");
        std::string tr = row["tr"], en = row["en"];
        if (tr.find("{n}") != std::string::npos && en.find("{n}") != std::string::npos) {
            // Numbered labels ("Bölüm {n}") are written with their number: one exact pair each.
            for (int n = 0; n <= kNumbered; ++n) t->ciftler.emplace_back(fill(tr, n), fill(en, n));
            continue;
        }
        if (hasSlot(tr) || hasSlot(en)) continue;
        t->ciftler.emplace_back(std::move(tr), std::move(en));
    }
    return t;
}

}  // namespace

void CeviriTablosu::registerLoader() {
    static std::once_flag once;
    std::call_once(once, [] { Assets::setLoader<CeviriTablosu>(loadTable); });
}

void pz::Codec<SahnedekiCevirici>::read(SahnedekiCevirici& v, const json& j, ReadContext& c) {
    if (!j.is_object() || !j.contains("Turkcesi") || !j.contains("Ingilizcesi") || !j["Turkcesi"].is_string() ||
        !j["Ingilizcesi"].is_string())
        c.fail("expected {\"Turkcesi\": string, \"Ingilizcesi\": string}, got " + shown(j));
    v = SahnedekiCevirici(j["Turkcesi"], j["Ingilizcesi"]);
}

void Language::onStart() {
    for (const CeviriTablosu* t : tablolar)
        if (t) Ceviriler.insert(Ceviriler.end(), t->ciftler.begin(), t->ciftler.end());
    // Every loaded text, hidden panels included, appended to what the scene listed.
    for (Text* t : ui::allTexts()) SahnelerdekiTextler.emplace_back(t);
    Engine* e = Engine::current();
    if (e)
        for (TextPage* p : e->findAll<TextPage>()) sayfalar_.emplace_back(p);
    // The player's last choice, for the texts just collected: applied once the first frame's
    // updates have written their own texts (counts, names), before anything is drawn.
    kayitli_ = keys::Dil.get();
    if (kayitli_ == "Turkcesi") kayitli_.clear();
    showChosenButton();
}

void Language::onLateFrame() {
    if (kayitli_.empty()) return;
    std::string dil = std::exchange(kayitli_, {});
    Cevir(dil);
}

void Language::DilDegistir(std::string Dil) {
    kayitli_.clear();
    Cevir(Dil);
    keys::Dil.set(Dil == "Turkcesi" ? "Turkcesi" : "Ingilizcesi");
}

void Language::Cevir(std::string CevirelecekDil) {
    const bool turkce = CevirelecekDil == "Turkcesi";
    std::vector<TutorialGosterim*> tabelalar;
    if (Engine* e = Engine::current()) tabelalar = e->findAll<TutorialGosterim>();
    for (const SahnedekiCevirici& cift : Ceviriler) {
        for (const Ref<Text>& ref : SahnelerdekiTextler) {
            Text* t = ref.get();
            if (!t) continue;
            if (t->text == cift.Turkcesi || t->text == cift.Ingilizcesi)
                t->text = turkce ? cift.Turkcesi : cift.Ingilizcesi;
        }
        // The level's signs by the same pairs: the message they show next, and the one up now.
        for (TutorialGosterim* s : tabelalar) {
            const std::string& yeni = turkce ? cift.Turkcesi : cift.Ingilizcesi;
            if (s->AllahYaziText == cift.Turkcesi || s->AllahYaziText == cift.Ingilizcesi) s->AllahYaziText = yeni;
            if (WorldText* w = s->myText.get(); w && (w->text == cift.Turkcesi || w->text == cift.Ingilizcesi))
                w->text = yeni;
        }
    }
    for (const Ref<TextPage>& ref : sayfalar_)
        if (TextPage* p = ref.get()) p->language = turkce ? "tr" : "en";
    dil_ = turkce ? "Turkcesi" : "Ingilizcesi";
    showChosenButton();
}

void Language::showChosenButton() {
    // The buttons that switch this Language: the one whose language is in force keeps its
    // full colour, the other is dimmed (still pressable).
    Engine* e = Engine::current();
    if (!e) return;
    const Color lit{1, 1, 1, 1}, plain{0.55f, 0.58f, 0.66f, 1};
    for (Button* b : e->findAll<Button>())
        for (const OpCall& c : b->onClick) {
            if (c.op != "DilDegistir" || c.target.get() != &entity()) continue;
            bool turkce = c.arg.is_string() && c.arg.get<std::string>() == "Turkcesi";
            b->normalColor = (turkce == (dil_ == "Turkcesi")) ? lit : plain;
        }
}

void Language::describe(Describe<Language>& d) {
    CeviriTablosu::registerLoader();
    d.field("SahnelerdekiTextler", &Language::SahnelerdekiTextler)
        .field("Ceviriler", &Language::Ceviriler)
        .field("tablolar", &Language::tablolar)
        .op("DilDegistir", &Language::DilDegistir)
        .op("Cevir", &Language::Cevir);
}
