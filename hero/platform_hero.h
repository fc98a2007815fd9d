#pragma once
// The platform hero: walks, jumps, double-jumps, swims, shoots and picks up bullets, driving
// its rigid body's velocity. `Ninja1` is the hero proper (animation flags, faces its walking
// direction); `Ninjaorj` adds the flying hero's tap flap, tilt and frame cycle, and stops the
// scrolling course when it touches an enemy.
//
// Presses read in the physics step are latched until a step consumes them (Input's step
// presses), so a press in a frame that runs no step is not lost.
#include <vector>

#include "core/running_totals.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/component.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/registry.h"
#include "platform/ui/text.h"

class Ninja;
class OyunKontrol;

/// What both variants share: the fields a scene sets and the walking, jumping, swimming
/// and shooting. Not a component itself.
class PlatformHareket {
  public:
    virtual ~PlatformHareket() = default;

    float dirX = 0;
    float moveSpeed = 1;
    int healthPoints = 3;
    bool isHurting = false;
    bool isDead = false;
    bool facingRight = true;
    pz::Vec2 localScale{1, 1};
    float jumpSpeed = 3.7f;
    float doubleJumpSpeed = 2.5f;
    bool canDoubleJump = false;
    float yuzmeSpeed = 2;
    pz::Ref<pz::Rigidbody2D> rb;
    pz::Ref<pz::Animator> anim;
    std::vector<pz::Ref<pz::AudioSource>> sesler;
    pz::TemplateRef NinjaKursun;
    pz::EntityRef fireButton;
    pz::EntityRef launhSpawnPoint;
    pz::Ref<pz::Text> toplamKursun;
    /// Shows the gold total (our addition: the hero picks up gold, so the screen counts it).
    pz::Ref<pz::Text> toplamAltin;

    void Jump();
    void Yuzme();
    void JumpGezi();
    void NinjaFire();

  protected:
    /// The variant's class-wide bullet count.
    virtual int& kursun() = 0;
    virtual pz::Component& self() = 0;

    void bul();
    /// One physics step: walk, show the bullets, read the axis, jump and fire (and the keys
    /// of our own: swim, tour jump, the gamepad).
    void adimHareket();
    void FireButtonAc();
    void kursunYaz();
    void ilkSes();
    /// A bullet pickup ("KursunAlma"); true when `other` was one.
    bool kursunAl(pz::Entity& other);
    /// A gold piece ("Altin"), paid as the flying hero pays it; true when `other` was one.
    bool altinAl(pz::Entity& other);

    template <class T>
    static void describeOrtak(pz::Describe<T>& d);
};

class Ninja1 : public pz::Component, public PlatformHareket, public Ninja1Totals {
  public:
    static pz::Ref<Ninja> ninjaKod;

    void onStart() override;
    void onPhysicsStep() override;
    void onLateFrame() override;
    void onTriggerBegin(pz::Collider2D& other) override;

    /// A bullet reward: the live count and the stored total rise together, at once.
    static void KursunEkle(int n);

    static void describe(pz::Describe<Ninja1>& d);

  protected:
    int& kursun() override { return Ninjakursun; }
    pz::Component& self() override { return *this; }

  private:
    void SetAnimationState();
    void CheckWhereToFace();
};

class Ninjaorj : public pz::Component, public PlatformHareket, public NinjaorjTotals {
  public:
    static pz::Ref<Ninjaorj> ninjaKod;

    std::vector<const pz::Sprite*> KusSprite;
    pz::Ref<pz::SpriteRenderer> spriteRenderer;
    bool ileriGeriKontrol = true;
    int kusSayac = 0;
    float kusAnimasyonZaman = 0;
    bool oyunbitti = true;
    pz::Ref<OyunKontrol> oyunKontrol;

    void onStart() override;
    void onFrame() override;
    void onPhysicsStep() override;
    void onTriggerBegin(pz::Collider2D& other) override;

    static void describe(pz::Describe<Ninjaorj>& d);

  protected:
    int& kursun() override { return Ninjakursun; }
    pz::Component& self() override { return *this; }

  private:
    void Animasyon();
};
