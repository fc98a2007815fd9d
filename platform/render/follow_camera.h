#pragma once
// A camera rig that follows a target with optional smoothing and shakes with a noise
// amplitude (0 = still). The noise is a seeded function of game time, so runs replay.
#include "platform/engine/component.h"
#include "platform/scene/registry.h"

namespace pz {

class FollowCamera : public Component {
  public:
    EntityRef target;
    /// Added to the target's position.
    Vec2 offset;
    /// Half the size of a box round the camera's aim in which the target moves without the
    /// camera following (0: follows every move); past its edge the camera keeps the target on it.
    Vec2 deadZone;
    /// Seconds to close most of the gap to the target; 0 follows exactly.
    float smoothing = 0;
    /// Strength of the shake; 0 means no shake.
    float noiseAmplitude = 0;
    /// Shake speed multiplier.
    float noiseFrequency = 1;
    /// World units of displacement per unit of amplitude.
    float noiseScale = 0.04f;
    int noiseSeed = 0;
    /// When set, the followed position stays between minPosition and maxPosition.
    bool bounded = false;
    Vec2 minPosition, maxPosition;

    void setNoise(float amplitude) { noiseAmplitude = amplitude; }
    /// The displacement the noise adds at scaled time t (x, y), for this component's settings.
    Vec2 noiseAt(double t) const;

    void onStart() override;
    void onLateFrame() override;

    static void describe(Describe<FollowCamera>& d) {
        d.field("target", &FollowCamera::target)
            .field("offset", &FollowCamera::offset)
            .field("deadZone", &FollowCamera::deadZone)
            .field("smoothing", &FollowCamera::smoothing)
            .field("noiseAmplitude", &FollowCamera::noiseAmplitude)
            .field("noiseFrequency", &FollowCamera::noiseFrequency)
            .field("noiseScale", &FollowCamera::noiseScale)
            .field("noiseSeed", &FollowCamera::noiseSeed)
            .field("bounded", &FollowCamera::bounded)
            .field("minPosition", &FollowCamera::minPosition)
            .field("maxPosition", &FollowCamera::maxPosition)
            .op("setNoise", &FollowCamera::setNoise);
    }

  private:
    Vec2 lastNoise_;
    Vec2 aim_;  // where the camera heads for, before bounds and smoothing
    Vec2 aimed(Vec2 want);
};

}  // namespace pz
