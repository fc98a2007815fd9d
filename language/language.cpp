#include "language/language.h"

#include <fstream>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <utility>

#include "core/save_keys.h"
#include "platform/engine/engine.h"
#include "platform/render/world_text.h"
#include "platform/scene/asset_path.h"
#include "platform/ui/button.h"
#include "platform/ui/input_field.h"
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
    if (!kayitli_.empty()) {
        std::string dil = std::exchange(kayitli_, {});
        Cevir(dil);
        return;
    }
    // Turkish is what screens and components write: only English needs the catching up.
    if (dil_ != "Turkcesi") hepsiniCevir(false, false);
}

void Language::bellegiTazele() {
    if (ciftSayisi_ == Ceviriler.size() && !turkceMi_.empty()) return;
    ciftSayisi_ = Ceviriler.size();
    bellek_[0].clear();
    bellek_[1].clear();
    turkceMi_.clear();
    for (const SahnedekiCevirici& c : Ceviriler) turkceMi_.emplace(c.Turkcesi, c.Turkcesi != c.Ingilizcesi);
    for (const SahnedekiCevirici& c : Ceviriler) turkceMi_[c.Ingilizcesi] = false;
}

std::string Language::cevrilmis(const std::string& s, bool turkce) {
    bellegiTazele();
    auto& bellek = bellek_[turkce ? 1 : 0];
    if (auto it = bellek.find(s); it != bellek.end()) return it->second;
    std::string t = s;
    for (const SahnedekiCevirici& cift : Ceviriler)
        if (t == cift.Turkcesi || t == cift.Ingilizcesi) t = turkce ? cift.Turkcesi : cift.Ingilizcesi;
    bellek.emplace(s, t);
    return t;
}

void Language::hepsiniCevir(bool turkce, bool hepsi) {
    Engine* e = Engine::current();
    if (!e) return;
    bellegiTazele();
    auto cevir = [&](std::string& s) {
        if (s.empty()) return;
        if (!hepsi) {
            auto it = turkceMi_.find(s);
            if (it == turkceMi_.end() || !it->second) return;
        }
        s = cevrilmis(s, turkce);
    };
    e->forEachEntity([&](Entity& x) {
        for (Text* t : x.getComponents<Text>()) cevir(t->text);
        for (WorldText* w : x.getComponents<WorldText>()) cevir(w->text);
        for (InputField* f : x.getComponents<InputField>()) cevir(f->placeholderText);
    });
}

void Language::DilDegistir(std::string Dil) {
    kayitli_.clear();
    Cevir(Dil);
    keys::Dil.set(Dil == "Turkcesi" ? "Turkcesi" : "Ingilizcesi");
}

void Language::Cevir(std::string CevirelecekDil) {
    const bool turkce = CevirelecekDil == "Turkcesi";
    // Every text of the scene once, those listed at the load and those that came after
    // (spawned texts, world signs, placeholders).
    hepsiniCevir(turkce, true);
    // The level's signs by the same pairs: the message they show next.
    if (Engine* e = Engine::current())
        for (TutorialGosterim* s : e->findAll<TutorialGosterim>())
            s->AllahYaziText = cevrilmis(s->AllahYaziText, turkce);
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
