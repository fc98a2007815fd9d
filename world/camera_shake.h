#pragma once
// The camera shake of the current scene: any component asks KameraCinamShake::Instance to shake
// the follow camera; the noise amplitude falls linearly to 0 over the shake's time.
#include "platform/engine/component.h"
#include "platform/render/follow_camera.h"
#include "platform/scene/registry.h"

class KameraCinamShake : public pz::Component {
  public:
    /// The shake created last; empty (dead) once its scene is gone.
    static const pz::Ref<KameraCinamShake>& Instance() { return instance_; }

    pz::Ref<pz::FollowCamera> followCamera;
    float shakeTimer = 0;
    float shakeTimerTotal = 0;
    float startingIntensity = 0;

    /// Starts a shake of `intensity` fading out over `time` seconds; replaces a running one.
    void ShakeCamera(float intensity, float time);
    /// Shakes the scene's camera when it has a shake (callers need not check).
    static void Shake(float intensity, float time);

    void onCreate() override;
    void onFrame() override;

    static void describe(pz::Describe<KameraCinamShake>& d);

  private:
    static pz::Ref<KameraCinamShake> instance_;
    static const bool registered_;
};
