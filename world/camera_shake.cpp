#include "world/camera_shake.h"

#include "platform/engine/class_values.h"
#include "platform/engine/log.h"
#include "platform/engine/math.h"
#include "platform/engine/time.h"

pz::Ref<KameraCinamShake> KameraCinamShake::instance_;

const bool KameraCinamShake::registered_ = pz::ClassValues::add([] { instance_ = {}; });

void KameraCinamShake::describe(pz::Describe<KameraCinamShake>& d) {
    d.field("followCamera", &KameraCinamShake::followCamera)
        .field("shakeTimer", &KameraCinamShake::shakeTimer)
        .field("shakeTimerTotal", &KameraCinamShake::shakeTimerTotal)
        .field("startingIntensity", &KameraCinamShake::startingIntensity);
}

void KameraCinamShake::onCreate() {
    instance_ = this;
    followCamera = getComponent<pz::FollowCamera>();
    if (!followCamera) pz::log("KameraCinamShake: no FollowCamera on " + entity().name);
}

void KameraCinamShake::ShakeCamera(float intensity, float time) {
    if (followCamera) followCamera->setNoise(intensity);
    shakeTimerTotal = time;
    startingIntensity = intensity;
    shakeTimer = time;
}

void KameraCinamShake::Shake(float intensity, float time) {
    if (KameraCinamShake* k = instance_.get()) k->ShakeCamera(intensity, time);
}

void KameraCinamShake::onFrame() {
    if (shakeTimer <= 0) return;
    shakeTimer -= pz::Time::deltaTime;
    // A zero-length shake ends at once instead of dividing by zero.
    float t = shakeTimerTotal > 0 ? pz::clampf(1 - shakeTimer / shakeTimerTotal, 0, 1) : 1;
    if (followCamera) followCamera->setNoise(startingIntensity * (1 - t));
}
