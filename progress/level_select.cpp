#include "progress/level_select.h"

#include "core/save_keys.h"
#include "platform/engine/app.h"
#include "platform/engine/engine.h"
#include "platform/engine/time.h"
#include "progress/scene_flow.h"

namespace {
// By name, hidden ones included: the grid may start hidden in the scene.
pz::Entity* adiyla(const char* name) {
    if (pz::Entity* e = pz::Engine::get().find(name)) return e;
    pz::Entity* found = nullptr;
    pz::Engine::get().forEachEntity([&](pz::Entity& e) {
        if (!found && !e.destroyed() && e.name == name) found = &e;
    });
    return found;
}

void cocuklariGoster(const pz::EntityRef& parent, bool on) {
    if (pz::Entity* p = parent.get())
        for (const pz::EntityRef& c : p->children())
            if (pz::Entity* e = c.get()) e->setActive(on);
}

int cocukSayisi(const pz::EntityRef& parent) {
    pz::Entity* p = parent.get();
    return p ? static_cast<int>(p->children().size()) : 0;
}

pz::Entity* cocuk(const pz::EntityRef& parent, int i) { return parent.get()->children()[static_cast<size_t>(i)].get(); }
}  // namespace

// ---- BolumSistemi ----

void BolumSistemi::onStart() { KilitSistemi(); }

void BolumSistemi::KilitSistemi() {
    int a = keys::Bolum.get();
    for (auto& ref : buttonlar) {
        pz::Button* b = ref.get();
        if (!b) continue;
        // A button not named by a number has no level to open: it stays locked.
        auto n = keys::levelNumber(b->entity().name);
        b->interactable = n && static_cast<long long>(a) + 1 >= *n;
    }
}

void BolumSistemi::BolumAc(std::string bolumismi) { scene_flow::ac(bolumismi); }

void BolumSistemi::HerseyiSil() { scene_flow::herseyiSilVeYenidenAc(); }

// ---- anaMenuKontrol ----

void anaMenuKontrol::onStart() {
    pz::Time::timeScale = 1;
    leveller = adiyla("leveller");
    kilitler = adiyla("kilitler");
    cocuklariGoster(leveller, false);
    cocuklariGoster(kilitler, false);
    int acik = keys::Kacincilevel.get();
    for (int i = 0; i < acik && i < cocukSayisi(leveller); ++i)
        if (pz::Entity* e = cocuk(leveller, i))
            if (auto* b = e->getComponent<pz::Button>()) b->interactable = true;
}

void anaMenuKontrol::butonSec(int gelenButon) {
    switch (gelenButon) {
    case 1:
        scene_flow::ac(1);
        break;
    case 2: {
        cocuklariGoster(kilitler, true);
        cocuklariGoster(leveller, true);
        int acik = keys::Kacincilevel.get();
        for (int i = 0; i < acik && i < cocukSayisi(kilitler); ++i)
            if (pz::Entity* e = cocuk(kilitler, i)) e->setActive(false);
        break;
    }
    case 3:
        pz::App::quit();
        break;
    default:
        break;
    }
}

void anaMenuKontrol::levellerButon(int gelenLevel) { scene_flow::ac(gelenLevel); }

void anaMenuKontrol::herseyiSil() { scene_flow::herseyiSilVeYenidenAc(); }
