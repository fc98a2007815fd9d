#pragma once
// Things to pick up: fruit worth 1 or 10 that add to the stored fruit total, fruit that only
// vanish, the collected animations, the level's fruit counter, and coins.
#include "platform/anim/animator.h"
#include "platform/engine/component.h"
#include "platform/scene/registry.h"
#include "platform/ui/text.h"

class Fruit2 : public pz::Component {
  public:
    /// What a touch adds: one 1, ten 10; thirty and fifty add nothing.
    enum class Amount { one = 0, ten = 1, thirty = 2, fifty = 3 };

    Amount type = Amount::one;
    int coinCount = 0;
    pz::Ref<pz::Text> coinText;

    void AddCoin();
    void Add10Coins();

    void onStart() override;
    void onPhysicsStep() override;
    void onTriggerBegin(pz::Collider2D& other) override;

    static void describe(pz::Describe<Fruit2>& d);

  private:
    bool collected_ = false;
};

class FruitCollected : public pz::Component {
  public:
    void onTriggerBegin(pz::Collider2D& other) override;
};

class FruitAnim : public pz::Component {
  public:
    pz::Ref<pz::Animator> animator;
    void onTriggerBegin(pz::Collider2D& other) override;
    static void describe(pz::Describe<FruitAnim>& d);
};

class AltinBoxArkaAnim : public pz::Component {
  public:
    pz::Ref<pz::Animator> animator;
    void onTriggerBegin(pz::Collider2D& other) override;
    static void describe(pz::Describe<AltinBoxArkaAnim>& d);
};

/// Counts the fruits under its entity (its children) and shows the level-complete message
/// once none is left.
class FruitManager : public pz::Component {
  public:
    /// Whose children are the fruits: empty for this entity. A Tiled map keeps its fruits under
    /// their object layer ("Map/Meyveler"), which a map object cannot be the parent of.
    pz::EntityRef fruitParent;
    pz::Ref<pz::Text> levelTamamlamaMesaj;
    pz::Ref<pz::Text> totalFruits;
    pz::Ref<pz::Text> fruitCollected;
    int totalFruitsInLevel = 0;

    void AllFruitCollected();
    /// For a button on the complete message: goes on to the next scene, as the exit door does.
    void ChangeScene();

    void onStart() override;
    void onFrame() override;

    static void describe(pz::Describe<FruitManager>& d);

  private:
    int fruitsLeft() const;
};

/// A coin for the rifle shop's money: any touch collects it.
class CoinScript : public pz::Component {
  public:
    void onTriggerBegin(pz::Collider2D& other) override;
};

class CoinManager : public pz::Component {
  public:
    pz::Ref<pz::Text> txtCoin;

    void GiveCoin();

    void onStart() override;
    void onFrame() override;

    static void describe(pz::Describe<CoinManager>& d);
};
