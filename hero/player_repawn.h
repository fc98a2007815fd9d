#pragma once
// Being hurt in a platform level: the shield, the life counter, death, the reload of the level
// two seconds later and the death count that brings an interstitial every third death.
// Level pieces hurt the hero through PlayerRepawn::playerRepawn or the hero's own component.
#include "platform/engine/component.h"
#include "platform/scene/registry.h"
#include "platform/ui/text.h"

namespace pz {
class Animator;
class Collider2D;
class SpriteRenderer;
}  // namespace pz

class PlayerRepawn : public pz::Component {
  public:
    /// The hero's instance in the current scene.
    static pz::Ref<PlayerRepawn> playerRepawn;

    /// Level time, seconds: 233, shown once; nothing counts it down unless `zamanSayiyor`.
    float zaman = 233;
    pz::Ref<pz::Text> zamanSayac;
    pz::Ref<pz::Text> zamanDoluyorYazi;
    pz::Ref<pz::Text> canText;
    /// Checkpoint position, world units; unused (checkpoints go to the store).
    float checkPointPositionX = 0;
    /// Checkpoint height, world units.
    float checkPointPositionY = 0;
    pz::Ref<pz::Animator> anim;
    pz::EntityRef transition;
    bool immortal = true;
    pz::Ref<pz::SpriteRenderer> spriteRenderer;
    pz::Ref<pz::Collider2D> collider;
    pz::EntityRef ZırhImage;
    bool ZırhVar = false;
    /// 1 once the shield has been picked up, else 0.
    int Alindi = 0;
    /// Lives left, a count; an enemy bullet takes one.
    int can = 10;
    /// Deaths since the last interstitial, a count (kept in the store).
    int reklamSayaci = 0;
    /// A count-down a scene may turn on: once a second, and at 0 the hero dies. Off in every
    /// shipped scene.
    bool zamanSayiyor = false;
    /// The hero is dead and the reload is scheduled.
    bool oldu = false;

    void onCreate() override;
    void onStart() override;
    void onFrame() override;
    void onTriggerBegin(pz::Collider2D& other) override;
    void onDestroy() override;

    void PlayerDamaged();
    void OlmeAnim();
    void ReachedCheckPoint(float x, float y);
    void ZamanBitinceOlmeAnim();
    void ImmortalKapat();
    void SpriteDuzelt();

    static void describe(pz::Describe<PlayerRepawn>& d);

  private:
    void ChangeScene();
    void boya(pz::Color c);
    void canYaz();
    void olumBasla();
    float saniyeBirikimi_ = 0;
};

/// A plain record with one flag; nothing else reads it.
class PlayerStats {
  public:
    bool IsImmortal() const { return isImmortal_; }
    void IsImmortal(bool v) { isImmortal_ = v; }

  private:
    bool isImmortal_ = false;
};
