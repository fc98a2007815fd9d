#pragma once
// A plant that plays its attack on a fixed beat and launches a bullet half a second into it,
// and that bullet, which flies straight along its own axis until its time is up.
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
