#pragma once
// The scrolling course of a flying level: two sky segments that leapfrog each other and three
// fixed pools (obstacles, diamonds, doors) re-placed at the right edge on their own timers.
// The whole course slides left together as physics bodies until oyunbitti() halts it.
#include <vector>

#include "platform/engine/component.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/scene/registry.h"

class OyunKontrol : public pz::Component {
  public:
    pz::EntityRef gokyuzuBir;
    pz::EntityRef gokyuzuIki;
    /// Course speed, units per second (negative: leftward).
    float arkaPlanHiz = -1.5f;
    pz::Ref<pz::Rigidbody2D> fizikBir;
    pz::Ref<pz::Rigidbody2D> fizikIki;
    /// One sky segment's length, world units (from its collider).
    float uzunluk = 0;
    pz::TemplateRef engel;
    std::vector<pz::EntityRef> engeller;
    pz::TemplateRef elmas;
    std::vector<pz::EntityRef> elmaslar;
    pz::TemplateRef Kapi;
    /// Doors in the pool, a count (1 to 1000).
    int kacAdetKapi = 2;
    std::vector<pz::EntityRef> kapilar;
    /// Seconds since the last obstacle was placed.
    float degisimZaman = 0;
    /// Obstacles in the pool, a count (1 to 1000).
    int kacAdetEngel = 5;
    /// Seconds between two obstacles.
    float degisimZamanKolon = 0;
    /// Lowest obstacle height, world units.
    float KolonAltHiza = 0;
    /// Highest obstacle height, world units.
    float KolonÜstHiza = 0;
    /// Diamonds in the pool, a count (1 to 1000).
    int kacAdetElmas = 5;
    /// Seconds since the last diamond was placed.
    float degisimZamanElmas = 0;
    /// Seconds between two diamonds.
    float degisimZamanElmasLevel = 0;
    /// Seconds since the last door was placed.
    float degisimZamanKapi = 0;
    /// Seconds between two doors.
    float degisimZamanKapiLevel = 0;
    /// The next obstacle, diamond and door to place, indices into their pools.
    int sayac = 0;
    int sayacElmas = 0;
    int sayacKapilar = 0;
    bool oyunBitti = true;

    /// Stops the obstacles and the sky and ends all re-placing; diamonds and doors drift on.
    void oyunbitti();

    void onStart() override;
    void onFrame() override;

    static void describe(pz::Describe<OyunKontrol>& d);

  private:
    void havuzKur(const pz::TemplateRef& sablon, int& adet, std::vector<pz::EntityRef>& havuz, const char* ad);
    void arkaPlanKaydir(pz::EntityRef segment);
    static void yerlestir(std::vector<pz::EntityRef>& havuz, int& siradaki, pz::Vec2 yer);
};
