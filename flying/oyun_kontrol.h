#pragma once
// The scrolling course of a flying level: two sky segments that leapfrog each other and three
// fixed pools (obstacles, diamonds, doors) re-placed at the right edge on their own timers.
// Everything moves left at one speed under physics; the hero stops it with oyunbitti().
#include <vector>

#include "platform/engine/component.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/scene/registry.h"

class OyunKontrol : public pz::Component {
  public:
    pz::EntityRef gokyuzuBir;
    pz::EntityRef gokyuzuIki;
    float arkaPlanHiz = -1.5f;
    pz::Ref<pz::Rigidbody2D> fizikBir;
    pz::Ref<pz::Rigidbody2D> fizikIki;
    float uzunluk = 0;
    pz::TemplateRef engel;
    std::vector<pz::EntityRef> engeller;
    pz::TemplateRef elmas;
    std::vector<pz::EntityRef> elmaslar;
    pz::TemplateRef Kapi;
    int kacAdetKapi = 2;
    std::vector<pz::EntityRef> kapilar;
    float degisimZaman = 0;
    int kacAdetEngel = 5;
    float degisimZamanKolon = 0;
    float KolonAltHiza = 0;
    float KolonÜstHiza = 0;
    int kacAdetElmas = 5;
    float degisimZamanElmas = 0;
    float degisimZamanElmasLevel = 0;
    float degisimZamanKapi = 0;
    float degisimZamanKapiLevel = 0;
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
