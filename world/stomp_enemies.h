#pragma once
// Small enemies and boxes the hero defeats by landing on them, running into them or shooting
// them. All but BoxKirma share one life counter: each hit takes a life, plays "Hit" and the box
// sound, and the hit that leaves no life at all starts the dying sequence, once and shortly
// after. None of them hurts the hero; a map that wants that adds a damage component.
#include "platform/anim/animator.h"
#include "platform/engine/component.h"
#include "platform/physics/box_collider2d.h"
#include "platform/render/particle_system.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/registry.h"

/// The shared counter. A member whose lifes starts at 0 or below never reaches exactly 0 again.
struct LifeCounter {
    pz::Ref<pz::Animator> animator;
    pz::Ref<pz::SpriteRenderer> spriteRenderer;
    float JumpForce = 2.5f;
    int lifes = 1;

    /// One life less, "Hit" and the box sound; lifes has no lower bound.
    void LosseLifeAndHit();
    /// Sends `body`'s entity straight up at JumpForce (its sideways speed goes to 0).
    void bounce(pz::Entity& body) const;
    void hideSprite();
};

class JumpDamage : public pz::Component, public LifeCounter {
  public:
    pz::EntityRef destroyParticle;

    void CheckLife();
    void EnemyDie();

    void onCollisionBegin(pz::Collision2D& c) override;
    void onTriggerBegin(pz::Collider2D& other) override;

    static void describe(pz::Describe<JumpDamage>& d);
};

class JumpDamageKursun : public pz::Component, public LifeCounter {
  public:
    JumpDamageKursun() { JumpForce = 2; }
    pz::EntityRef destroyParticle;

    void CheckLife();
    void EnemyDie();

    void onCollisionBegin(pz::Collision2D& c) override;
    void onTriggerBegin(pz::Collider2D& other) override;

    static void describe(pz::Describe<JumpDamageKursun>& d);
};

/// A box that needs two stomps and releases one item.
class BoxEnemy : public pz::Component, public LifeCounter {
  public:
    BoxEnemy() { lifes = 2; }
    pz::TemplateRef bulletTemplate1;
    pz::EntityRef launhSpawnPoint1;

    void CheckLife();
    void EnemyDie();

    void onCollisionBegin(pz::Collision2D& c) override;

    static void describe(pz::Describe<BoxEnemy>& d);
};

/// A box that needs two stomps and releases two items.
class BoxOpen : public pz::Component, public LifeCounter {
  public:
    BoxOpen() { lifes = 2; }
    pz::TemplateRef bulletTemplate1;
    pz::TemplateRef bulletTemplate2;
    pz::EntityRef launhSpawnPoint1;
    pz::EntityRef launhSpawnPoint2;

    void CheckLife();
    void EnemyDie();

    void onCollisionBegin(pz::Collision2D& c) override;

    static void describe(pz::Describe<BoxOpen>& d);
};

/// A question box: its first hit releases one item; it stays and keeps bouncing the hero.
class BoxSoru : public pz::Component, public LifeCounter {
  public:
    BoxSoru() { JumpForce = 0; }
    pz::TemplateRef bulletTemplate1;
    pz::EntityRef launhSpawnPoint1;

    void CheckLife();
    void EnemyDie();

    void onCollisionBegin(pz::Collision2D& c) override;

    static void describe(pz::Describe<BoxSoru>& d);
};

/// A gold question box: bounces the hero and plays its hit; what it gives is its children's.
class BoxSoruAltin : public pz::Component, public LifeCounter {
  public:
    BoxSoruAltin() { JumpForce = 0; }

    void CheckLife();
    void EnemyDie();

    void onTriggerBegin(pz::Collider2D& other) override;

    static void describe(pz::Describe<BoxSoruAltin>& d);
};

/// A box that breaks at the hero's first touch.
class BoxKirma : public pz::Component {
  public:
    pz::Ref<pz::ParticleSystem> particle;
    pz::Ref<pz::SpriteRenderer> sr;
    pz::Ref<pz::BoxCollider2D> bc;

    void onCreate() override;
    void onTriggerBegin(pz::Collider2D& other) override;

    static void describe(pz::Describe<BoxKirma>& d);

  private:
    pz::Routine Break();
    bool breaking_ = false;
};
