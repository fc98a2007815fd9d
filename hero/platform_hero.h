#pragma once
// The hero of the platform world. It moves by setting its body's velocity: walking, a jump
// and a second one in the air, swimming, firing, and collecting ammunition. `Ninja1` is the hero proper (animation
// flags, faces its walking direction); `Ninjaorj` adds the flying hero's tap flap, tilt and frame cycle, and stops the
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

    /// The walking speed the next step applies, units per second (negative: left).
    float dirX = 0;
    /// Walking speed at full axis, units per second.
    float moveSpeed = 1;
    /// Health, a count of hits (the scenes set it; the lives the hero loses are `PlayerRepawn::can`).
    int healthPoints = 3;
    bool isHurting = false;
    bool isDead = false;
    bool facingRight = true;
    pz::Vec2 localScale{1, 1};
    /// Upward speed of a jump from the ground, units per second.
    float jumpSpeed = 3.7f;
    /// Upward speed of the jump in the air, units per second.
    float doubleJumpSpeed = 2.5f;
    bool canDoubleJump = false;
    /// Upward speed of a swim stroke and the tour jump, units per second.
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
    /// The flying frame shown next, an index into `KusSprite`.
    int kusSayac = 0;
    /// Seconds since the last frame change; frames change every 0.1 s.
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
