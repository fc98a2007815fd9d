#pragma once
// The flying hero: flaps on a tap or Space, falls otherwise and tilts with its vertical speed.
// Picks up fruit and gold, crashes on an enemy, and at the finish counts the level, unlocks the
// next one and raises this level's stars by the fruit picked up in the run.
#include <vector>

#include "core/running_totals.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/component.h"
#include "platform/physics/box_collider2d.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/loader.h"
#include "platform/scene/registry.h"
#include "platform/ui/text.h"

class OyunKontrol;

class Ninja : public pz::Component, public NinjaTotals {
  public:
    static pz::Ref<Ninja> ninjaKod;
    pz::Ref<pz::SpriteRenderer> spriteRenderer;
    bool ileriGeriKontrol = true;
    /// The flying frame shown next, an index.
    int kusSayac = 0;
    /// Seconds since the last frame change.
    float kusAnimasyonZaman = 0;
    pz::Ref<pz::Rigidbody2D> rb;
    bool oyunbitti = true;
    pz::Ref<OyunKontrol> oyunKontrol;
    /// Deaths since the last interstitial, a count (kept in the store).
    int reklamSayaci = 0;
    pz::Ref<pz::Text> toplamAltin;
    pz::Ref<pz::Text> toplamFruit;
    pz::Ref<pz::Text> levelEkranAltiin;
    pz::Ref<pz::Text> LevelSonuHighAltinText;
    pz::Ref<pz::Text> oyunSonuAltinText;
    pz::Ref<pz::Text> oyunSonuFruitText;
    // fruit, altin and LevelBitirme: the class-wide running totals of NinjaTotals.
    /// Fruit picked up in this run, a count.
    int levelFruit = 0;
    /// Gold picked up in this run, a count.
    int levelAltiin = 0;
    /// The best run's fruit count, from the store.
    int levelHighAltiin = 0;
    pz::EntityRef ElTiklama;
    std::vector<pz::Ref<pz::AudioSource>> sesler;
    /// A short sparkle left where a piece is picked up (none: no effect).
    pz::TemplateRef toplamaEfekti;
    /// The level's pause panel: while it is open a press flaps nothing (none: no pause panel).
    pz::EntityRef pausePanel;

    void onStart() override;
    void onFrame() override;
    void onTriggerBegin(pz::Collider2D& other) override;

    /// The flap: velocity zero, then one ordinary force upward.
    void Jump();
    /// Cheat button: +300 gold and +15 fruit, stored at once.
    void HileAltinFruitAl();

    static void describe(pz::Describe<Ninja>& d);

  private:
    pz::EntityRef oyunSonuPanel;
    pz::EntityRef GameOverPanel;

    void meyveAl(pz::Entity& meyve);
    void altinAl(pz::Entity& parca);
    void carp();
    void bitir();
    void sonTopamlariGoster();
    void kutuyuKapat();
    void parilti(pz::Vec2 yer);
};
