#pragma once
// Moving enemies: AIBasic walks a loop of waypoints and turns by the way it went;
// DusmanHavaKontrol glides back and forth along its points, speeding up and firing at the hero
// while it has the hero in sight. Neither hurts the hero itself: their maps give them a
// damage component or a bullet the hero reacts to.
#include <string>
#include <vector>

#include "hero/hero_bullets.h"
#include "platform/anim/animator.h"
#include "platform/engine/component.h"
#include "platform/physics/physics2d.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/registry.h"

class AIBasic : public pz::Component {
  public:
    pz::Ref<pz::Animator> animator;
    pz::Ref<pz::SpriteRenderer> spriteRenderer;
    /// World units a second toward the next spot.
    float speed = 0.5f;
    /// Seconds still to wait at the spot reached.
    float waitTime = 0;
    std::vector<pz::EntityRef> moveSpots;
    /// Seconds of waiting at each spot.
    float startWaitTime = 1;
    /// The spot it walks to.
    int i = 0;
    /// Where it stood at the start of its half-second look (world units): the way it went since
    /// sets the way it faces.
    pz::Vec2 actualPos;

    void onStart() override;
    void onFrame() override;

    static void describe(pz::Describe<AIBasic>& d);

  private:
    pz::Routine CheckEnemyMoving();
    bool warned_ = false;
};

class DusmanHavaKontrol : public pz::Component, public DusmanYonu {
  public:
    std::vector<pz::EntityRef> gidilecekNoktalar;
    bool aradakiMesafeyiBirKereAl = true;
    /// Unit direction toward the point it glides to.
    pz::Vec2 aradakiMesafe;
    /// Index of that point in gidilecekNoktalar.
    int aradakiMesafeSayaci = 0;
    bool ilerimiGerimi = true;
    pz::EntityRef player;
    pz::RaycastHit2D ray;
    /// Layer names the line of sight can hit, comma-separated (a Tiled string property).
    std::string layermask = "Default,Ground,Player";
    /// World units a second along its points, set every step: 1.5 with the hero in sight, else 0.3.
    float hiz = 2;
    const pz::Sprite* onTaraf = nullptr;
    const pz::Sprite* arkaTaraf = nullptr;
    pz::Ref<pz::SpriteRenderer> spriteRenderer;
    pz::TemplateRef kursun;
    /// Seconds since its last shot; it fires again after 0.9 to 1.
    float atesZamani = 0;

    /// The direction from this enemy to the hero, unit length ((0, 0) without a hero); the
    /// enemy bullets push themselves along it.
    pz::Vec2 getYon() override;
    void beniGordumu();
    void atesEt();
    void noktalaraGit();

    void onStart() override;
    void onPhysicsStep() override;

    static void describe(pz::Describe<DusmanHavaKontrol>& d);

  private:
    uint32_t mask_ = 0;
};

/// Moves `from` toward `to` by at most `step`, never past it.
pz::Vec2 moveTowards(pz::Vec2 from, pz::Vec2 to, float step);

/// Waypoints kept under the mover itself (as a template keeps them, so a map can place the
/// whole patrol at once) would travel with it and never be reached: they move out to the
/// mover's parent, keeping their places.
void releaseOwnSpots(pz::Entity& mover, const std::vector<pz::EntityRef>& spots);

/// One frame of a waypoint walk: toward spot `i` at `speed` units/s; at it, `waitTime` counts
/// down (seconds) and then `i` moves on, back to 0 after the last. False when spot `i` is gone.
bool walkSpots(pz::Transform& t, const std::vector<pz::EntityRef>& spots, int& i, float& waitTime, float startWaitTime,
               float speed);
