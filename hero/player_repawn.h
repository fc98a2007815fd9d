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

    float zaman = 233;
    pz::Ref<pz::Text> zamanSayac;
    pz::Ref<pz::Text> zamanDoluyorYazi;
    pz::Ref<pz::Text> canText;
    float checkPointPositionX = 0;
    float checkPointPositionY = 0;
    pz::Ref<pz::Animator> anim;
    pz::EntityRef transition;
    bool immortal = true;
    pz::Ref<pz::SpriteRenderer> spriteRenderer;
    pz::Ref<pz::Collider2D> collider;
    pz::EntityRef ZırhImage;
    bool ZırhVar = false;
    int Alindi = 0;
    int can = 10;
    int reklamSayaci = 0;
    /// Counts the level time down once a second when set (the scene's choice); at 0 the hero dies.
    bool zamanSayiyor = true;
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
