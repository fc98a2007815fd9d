#pragma once
// Simple particle effects: a burst and/or a steady rate of sprites (or coloured squares)
// thrown out in a cone, pulled by gravity, fading out over their lifetime. Random values
// come from pz::Random, so runs replay.
#include <vector>

#include "platform/render/draw_list.h"
#include "platform/render/sprite.h"
#include "platform/scene/registry.h"

namespace pz {

class ParticleSystem : public Drawable {
  public:
    const Sprite* sprite = nullptr;  // none: squares of startColor
    /// Seconds of one cycle of emission.
    float duration = 1;
    bool loop = true;
    bool playOnAwake = true;
    /// Lifetime of a particle, a constant range [min, max] in seconds.
    Vec2 startLifetime{1, 1};
    float startSpeed = 2;
    /// Edge length in world units.
    float startSize = 0.1f;
    Color startColor;
    /// Multiplier of the world's gravity (9.81 units/s² down).
    float gravity = 0;
    /// Particles per second while playing.
    float rateOverTime = 10;
    /// Particles thrown at the start of every cycle.
    int burstCount = 0;
    /// Full opening angle of the cone around the entity's up direction, degrees (360: all round).
    float shapeAngle = 360;
    int maxParticles = 1000;

    /// The upper value of the start lifetime.
    float startLifetimeMax() const { return startLifetime.x > startLifetime.y ? startLifetime.x : startLifetime.y; }

    void play();
    /// Stops emitting; particles alive live out their lifetime.
    void stop();
    /// Stops and removes every particle.
    void clear();
    /// Playing, or (after a non-looping cycle) particles still alive.
    bool isPlaying() const { return playing_ || (cycleDone_ && !particles_.empty()); }
    void emit(int n);
    size_t particleCount() const { return particles_.size(); }

    void onCreate() override;
    void onActivationChanged(bool on) override;
    void onFrame() override;
    void draw(Renderer& r) override;
    void hashState(StateHash& h) const override;
    bool animating() const override { return playing_ || !particles_.empty(); }

    static void describe(Describe<ParticleSystem>& d) {
        Sprite::registerLoader();
        d.field("sprite", &ParticleSystem::sprite)
            .field("duration", &ParticleSystem::duration)
            .field("loop", &ParticleSystem::loop)
            .field("playOnAwake", &ParticleSystem::playOnAwake)
            .field("startLifetime", &ParticleSystem::startLifetime)
            .field("startSpeed", &ParticleSystem::startSpeed)
            .field("startSize", &ParticleSystem::startSize)
            .field("startColor", &ParticleSystem::startColor)
            .field("gravity", &ParticleSystem::gravity)
            .field("rateOverTime", &ParticleSystem::rateOverTime)
            .field("burstCount", &ParticleSystem::burstCount)
            .field("shapeAngle", &ParticleSystem::shapeAngle)
            .field("maxParticles", &ParticleSystem::maxParticles)
            .field("sortingOrder", &ParticleSystem::sortingOrder)
            .op("Play", &ParticleSystem::play)
            .op("Stop", &ParticleSystem::stop);
    }

  private:
    struct Particle {
        Vec2 pos, vel;
        float age = 0, life = 1;
    };
    std::vector<Particle> particles_;
    bool playing_ = false, cycleDone_ = false;
    float cycleTime_ = 0, emitDebt_ = 0;
};

}  // namespace pz
