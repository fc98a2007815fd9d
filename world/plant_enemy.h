#pragma once
// A plant enemy attacking in a steady rhythm, its shot leaving 0.5 s after each attack starts,
// and the shot itself: straight ahead along its own axis until it expires.
#include "platform/anim/animator.h"
#include "platform/engine/component.h"
#include "platform/scene/registry.h"

class PlantEnemy : public pz::Component {
  public:
    float waitedTime = 0;
    float waitedTimeToAttack = 3;
    pz::Ref<pz::Animator> animator;
    pz::TemplateRef bulletTemplate;
    pz::EntityRef launhSpawnPoint;

    void LaunchBullet();

    void onStart() override;
    void onFrame() override;

    static void describe(pz::Describe<PlantEnemy>& d);
};

class BulletPlant : public pz::Component {
  public:
    float speed = 2;
    float lifeTime = 3;
    /// Flies along its own left axis instead of its right one.
    bool left = false;

    void onStart() override;
    void onFrame() override;

    static void describe(pz::Describe<BulletPlant>& d);
};
