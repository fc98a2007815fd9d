#include "flying/oyun_kontrol.h"

#include <string>

#include "flying/course_layout.h"

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/random.h"
#include "platform/engine/time.h"
#include "platform/physics/box_collider2d.h"
#include "platform/scene/loader.h"

using pz::Vec2;

namespace {
// Most pieces a pool may hold: far past any level, bounded for a crafted one.
constexpr int kEnCokHavuz = 1000;
// Waiting pieces stand this far apart, left of the first: stacked on one spot each would touch
// every other (a pool of 1,000 made 1.5 million contacts and frames of seconds).
constexpr float kBeklemeAralik = 4;

pz::Rigidbody2D* govde(pz::EntityRef e) { return e.alive() ? e->getComponent<pz::Rigidbody2D>() : nullptr; }
}  // namespace

void OyunKontrol::describe(pz::Describe<OyunKontrol>& d) {
    d.field("gokyuzuBir", &OyunKontrol::gokyuzuBir)
        .field("gokyuzuIki", &OyunKontrol::gokyuzuIki)
        .field("arkaPlanHiz", &OyunKontrol::arkaPlanHiz)
        .field("fizikBir", &OyunKontrol::fizikBir)
        .field("fizikIki", &OyunKontrol::fizikIki)
        .field("uzunluk", &OyunKontrol::uzunluk)
        .field("engel", &OyunKontrol::engel)
        .field("engeller", &OyunKontrol::engeller)
        .field("elmas", &OyunKontrol::elmas)
        .field("elmaslar", &OyunKontrol::elmaslar)
        .field("Kapi", &OyunKontrol::Kapi)
        .field("kacAdetKapi", &OyunKontrol::kacAdetKapi)
        .field("kapilar", &OyunKontrol::kapilar)
        .field("degisimZaman", &OyunKontrol::degisimZaman)
        .field("kacAdetEngel", &OyunKontrol::kacAdetEngel)
        .field("degisimZamanKolon", &OyunKontrol::degisimZamanKolon)
        .field("KolonAltHiza", &OyunKontrol::KolonAltHiza)
        .field("KolonÜstHiza", &OyunKontrol::KolonÜstHiza)
        .field("kacAdetElmas", &OyunKontrol::kacAdetElmas)
        .field("degisimZamanElmas", &OyunKontrol::degisimZamanElmas)
        .field("degisimZamanElmasLevel", &OyunKontrol::degisimZamanElmasLevel)
        .field("degisimZamanKapi", &OyunKontrol::degisimZamanKapi)
        .field("degisimZamanKapiLevel", &OyunKontrol::degisimZamanKapiLevel)
        .field("sayac", &OyunKontrol::sayac)
        .field("sayacElmas", &OyunKontrol::sayacElmas)
        .field("sayacKapilar", &OyunKontrol::sayacKapilar)
        .field("oyunBitti", &OyunKontrol::oyunBitti)
        .op("oyunbitti", &OyunKontrol::oyunbitti);
}

void OyunKontrol::onStart() {
    // Both sky segments move at the course speed.
    fizikBir = govde(gokyuzuBir);
    fizikIki = govde(gokyuzuIki);
    if (!fizikBir || !fizikIki) pz::log("OyunKontrol: a sky segment has no Rigidbody2D");
    if (fizikBir) fizikBir->setVelocity({arkaPlanHiz, 0});
    if (fizikIki) fizikIki->setVelocity({arkaPlanHiz, 0});

    // The segment length is the first segment's collider width.
    auto* kutu = gokyuzuBir.alive() ? gokyuzuBir->getComponent<pz::BoxCollider2D>() : nullptr;
    if (kutu)
        uzunluk = kutu->size.x;
    else
        pz::log("OyunKontrol: gokyuzuBir has no BoxCollider2D; the sky does not leapfrog");

    // The pools, created once: obstacles, then diamonds, then doors.
    havuzKur(engel, kacAdetEngel, engeller, "engel");
    havuzKur(elmas, kacAdetElmas, elmaslar, "elmas");
    havuzKur(Kapi, kacAdetKapi, kapilar, "Kapi");
}

void OyunKontrol::havuzKur(const pz::TemplateRef& sablon, int& adet, std::vector<pz::EntityRef>& havuz,
                           const char* ad) {
    havuz.clear();
    if (adet < 1) {
        // A pool of none would leave its index with nowhere to point.
        pz::log(std::string("OyunKontrol: pool size of ") + ad + " is " + std::to_string(adet) + "; using 1");
        adet = 1;
    }
    if (adet > kEnCokHavuz) {
        // Each piece is a whole entity tree; a crafted level asking for 100,000 would take minutes.
        pz::log(std::string("OyunKontrol: pool size of ") + ad + " is " + std::to_string(adet) + "; using " +
                std::to_string(kEnCokHavuz));
        adet = kEnCokHavuz;
    }
    if (!sablon) {
        pz::log(std::string("OyunKontrol: no template set for ") + ad + "; its pool stays empty");
        return;
    }
    for (int i = 0; i < adet; ++i) {
        pz::Entity& kopya = pz::instantiate(sablon, parkurYerleri().bekleme - Vec2{kBeklemeAralik * float(i), 0}, 0);
        auto& rb = kopya.addComponent<pz::Rigidbody2D>();
        rb.gravityScale = 0;
        rb.setVelocity({arkaPlanHiz, 0});
        havuz.push_back(kopya.ref());
    }
}

void OyunKontrol::onFrame() {
    if (!oyunBitti) return;

    // Sky: a segment that has gone one length off the left jumps two lengths right.
    arkaPlanKaydir(gokyuzuBir);
    arkaPlanKaydir(gokyuzuIki);

    float dt = pz::Time::deltaTime;

    // Obstacles, at a random height.
    degisimZaman += dt;
    if (degisimZaman > degisimZamanKolon) {
        degisimZaman = 0;
        float y = pz::Random::range(KolonAltHiza, KolonÜstHiza);
        yerlestir(engeller, sayac, {parkurYerleri().engelX, y});
    }

    // Diamonds.
    degisimZamanElmas += dt;
    if (degisimZamanElmas > degisimZamanElmasLevel) {
        degisimZamanElmas = 0;
        float y = pz::Random::range(parkurYerleri().elmasAlt, parkurYerleri().elmasUst);
        yerlestir(elmaslar, sayacElmas, {parkurYerleri().elmasX, y});
    }

    // Doors.
    degisimZamanKapi += dt;
    if (degisimZamanKapi > degisimZamanKapiLevel) {
        degisimZamanKapi = 0;
        yerlestir(kapilar, sayacKapilar, {parkurYerleri().kapiX, 0});
    }
}

void OyunKontrol::arkaPlanKaydir(pz::EntityRef segment) {
    if (!segment.alive() || uzunluk <= 0) return;
    Vec2 p = segment->transform.position();
    if (p.x <= -uzunluk) segment->transform.setPosition({p.x + 2 * uzunluk, p.y});
}

void OyunKontrol::yerlestir(std::vector<pz::EntityRef>& havuz, int& siradaki, Vec2 yer) {
    if (havuz.empty()) return;
    if (siradaki < 0 || siradaki >= static_cast<int>(havuz.size())) siradaki = 0;
    // A picked-up diamond leaves a dead slot: its turn passes without a piece.
    if (pz::Entity* e = havuz[siradaki].get()) {
        e->transform.setPosition(yer);
        // A piece picked up on its last round (a column's gold) is there again.
        for (const pz::EntityRef& c : e->children())
            if (pz::Entity* parca = c.get(); parca && !parca->activeSelf()) parca->setActive(true);
    }
    siradaki = (siradaki + 1) % static_cast<int>(havuz.size());
}

void OyunKontrol::oyunbitti() {
    // Obstacles and sky stand still.
    for (auto& e : engeller)
        if (auto* rb = govde(e)) rb->setVelocity({0, 0});
    if (auto* rb = fizikBir.get()) rb->setVelocity({0, 0});
    if (auto* rb = fizikIki.get()) rb->setVelocity({0, 0});
    // No more re-placing.
    oyunBitti = false;
}
