#include "progress/level_locks.h"

#include <charconv>

#include "core/audio_manager.h"
#include "core/save_keys.h"
#include "platform/engine/app.h"
#include "platform/engine/log.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/image.h"
#include "progress/scene_flow.h"

namespace {
// A star count from the string: a plain decimal number; anything else earns nothing.
int yildizAdedi(const std::string& piece) {
    int n = 0;
    auto [end, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), n);
    if (ec != std::errc() || end != piece.data() + piece.size()) return 0;
    return n;
}

void goster(const pz::EntityRef& e, bool on) {
    if (pz::Entity* x = e.get()) x->setActive(on);
}
}  // namespace

void butonTiklamaSesiCal() {
    if (AudioManager* m = AudioManager::main.get()) AudioManager::PlaySound(m->Button, 1.f);
}

// ---- BolumMantik ----

void BolumMantik::onStart() {
    const std::string& ad = entity().name;
    int v = keys::levelProgress(ad);
    pz::Button* buton = getComponent<pz::Button>();
    auto ac = [&](bool on) {
        if (buton) buton->interactable = on;
    };
    if (v == 0) {
        ac(ad == "1");
        yildizlar(false, false, false);
    } else if (v == 1) {
        ac(true);
        yildizlar(false, false, false);
    } else if (v == 2) {
        ac(true);
        yildizlar(true, false, false);
    } else if (v == 3) {
        ac(true);
        yildizlar(true, true, false);
    } else if (v == 4) {
        ac(true);
        yildizlar(true, true, true);
    }
    // Any other value: the button keeps what the scene gave it.

    // A locked tile shows its padlock alone: the number would peek out around it.
    if (pz::Entity* numara = entity().findPath("Text"); numara && buton) numara->setActive(buton->interactable);
}

void BolumMantik::yildizlar(bool a, bool b, bool c) {
    goster(y1, a);
    goster(y2, b);
    goster(y3, c);
}

// ---- LevelKilitSistemi ----

void LevelKilitSistemi::onStart() {
    if (!keys::Level.exists()) keys::Level.set(1);
    if (!keys::SeviyeSayisi.exists()) keys::SeviyeSayisi.set(static_cast<int>(leveller.size()));
    kilitleriAc();
    if (!keys::Yildizlar.exists()) yildizlariDoldur();
    yildizlariAktifEt();
}

void LevelKilitSistemi::kilitleriAc() {
    int acik = keys::Level.get();
    for (int i = 0; i < acik && i < static_cast<int>(leveller.size()); ++i)
        if (pz::Button* b = leveller[static_cast<size_t>(i)].get()) b->interactable = true;
}

void LevelKilitSistemi::yildizlariDoldur() {
    yildizSayisi_S.clear();
    for (size_t i = 0; i < leveller.size(); ++i) yildizSayisi_S += "0,";
    keys::Yildizlar.set(yildizSayisi_S);
    yildizSayisi_S = keys::Yildizlar.get();
}

void LevelKilitSistemi::yildizlariAktifEt() {
    yildizSayisi_S = keys::Yildizlar.get();
    yeniYildizlar.clear();
    size_t from = 0;
    for (;;) {
        size_t comma = yildizSayisi_S.find(',', from);
        yeniYildizlar.push_back(
            yildizSayisi_S.substr(from, comma == std::string::npos ? std::string::npos : comma - from));
        if (comma == std::string::npos) break;
        from = comma + 1;
    }
    for (size_t i = 0; i < leveller.size() && i < yeniYildizlar.size(); ++i) {
        pz::Button* b = leveller[i].get();
        if (!b || b->entity().children().size() < 2) continue;
        pz::Entity* sira = b->entity().children()[1].get();
        if (!sira) continue;
        int n = yildizAdedi(yeniYildizlar[i]);
        const auto& yildiz = sira->children();
        for (int k = 0; k < n && k < static_cast<int>(yildiz.size()); ++k)
            if (pz::Entity* y = yildiz[static_cast<size_t>(k)].get())
                if (auto* img = y->getComponent<pz::Image>()) img->color = pz::Color{1, 1, 1, 1};
    }
}

void LevelKilitSistemi::AnaMenuDon() { scene_flow::ac(std::string("AnaMenu")); }
void LevelKilitSistemi::MarketAc() { scene_flow::ac(std::string("Market")); }
void LevelKilitSistemi::ButtonTiklamaSesi() { butonTiklamaSesiCal(); }
void LevelKilitSistemi::LevelleriAc() { scene_flow::ac(std::string("LevellerMenu")); }
void LevelKilitSistemi::NamazHocasiAc() { scene_flow::ac(std::string("NamazHocasi")); }

std::string LevelKilitSistemi::levelAdi(int id) const {
    pz::SceneManager* sm = pz::SceneManager::current();
    if (!sm || id < 0 || id >= static_cast<int>(sm->buildList().size())) return "";
    return sm->buildList()[static_cast<size_t>(id)];
}

void LevelKilitSistemi::levelAc(int id) {
    std::string ad = levelAdi(id);
    if (ad.empty()) {
        pz::log("levelAc: no scene at build number " + std::to_string(id));
        return;
    }
    if (scene_flow::ac(ad)) keys::SuankiSecilenLevel.set(ad);
}

void LevelKilitSistemi::QuitGame() { pz::App::quit(); }
