#pragma once
// Platforms that move the hero: a platform travelling a loop of waypoints that carries what
// stands on it, a one-way platform the hero drops through with Down or S, and a trampoline.
#include <vector>

#include "platform/anim/animator.h"
#include "platform/engine/component.h"
#include "platform/physics/platform_effector2d.h"
#include "platform/scene/registry.h"

class PlatformMove : public pz::Component {
  public:
    /// World units a second toward the next spot.
    float speed = 0.5f;
    /// Seconds still to wait at the spot reached.
    float waitTime = 0;
    std::vector<pz::EntityRef> moveSpots;
    /// Seconds of waiting at each spot.
    float startWaitTime = 1;
    /// The spot it travels to.
    int i = 0;

    void onStart() override;
    void onFrame() override;
    void onCollisionBegin(pz::Collision2D& c) override;
    void onCollisionEnd(pz::Collision2D& c) override;

    static void describe(pz::Describe<PlatformMove>& d);

  private:
    bool warned_ = false;
};

class Platform : public pz::Component {
  public:
    pz::Ref<pz::PlatformEffector2D> effector;
    /// Seconds the platform stays open below the hero after Down or S.
    float startWaitTime = 0;
    /// Seconds of that still to run.
    float waitedTime = 0;

    void onStart() override;
    void onFrame() override;

    static void describe(pz::Describe<Platform>& d);
};

class Trampoline : public pz::Component {
  public:
    pz::Ref<pz::Animator> animator;
    float JumpForce = 3;

    void onCollisionBegin(pz::Collision2D& c) override;

    static void describe(pz::Describe<Trampoline>& d);
};
