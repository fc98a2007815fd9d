#include "platform/render/particle_system.h"

#include <algorithm>

#include "platform/engine/random.h"
#include "platform/engine/time.h"
#include "platform/render/renderer.h"

namespace pz {

void ParticleSystem::onCreate() {
    if (playOnAwake && !playing_) play();
}

void ParticleSystem::onActivationChanged(bool on) {
    if (on && playOnAwake) play();
}

void ParticleSystem::play() {
    playing_ = true;
    cycleDone_ = false;
    cycleTime_ = 0;
    emitDebt_ = 0;
    if (burstCount > 0) emit(burstCount);
}

void ParticleSystem::stop() {
    playing_ = false;
    cycleDone_ = false;
}

void ParticleSystem::clear() {
    stop();
    particles_.clear();
}

void ParticleSystem::emit(int n) {
    float lo = std::min(startLifetime.x, startLifetime.y), hi = startLifetimeMax();
    Vec2 origin = transform().position();
    float up = transform().rotation() + 90;
    for (int i = 0; i < n && int(particles_.size()) < maxParticles; ++i) {
        Particle p;
        p.pos = origin;
        float dir = up + Random::range(-shapeAngle / 2, shapeAngle / 2);
        p.vel = rotate({startSpeed, 0}, dir);
        p.life = Random::range(lo, hi);
        particles_.push_back(p);
    }
}

void ParticleSystem::onFrame() {
    float dt = Time::deltaTime;
    if (dt <= 0) return;
    Vec2 g{0, -9.81f * gravity};
    for (Particle& p : particles_) {
        p.age += dt;
        p.vel += g * dt;
        p.pos += p.vel * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.life; });

    if (!playing_) return;
    emitDebt_ += rateOverTime * dt;
    int n = int(emitDebt_);
    emitDebt_ -= float(n);
    if (n > 0) emit(n);
    cycleTime_ += dt;
    if (duration > 0 && cycleTime_ >= duration) {
        if (loop) {
            cycleTime_ -= duration;
            if (burstCount > 0) emit(burstCount);
        } else {
            playing_ = false;
            cycleDone_ = true;
        }
    }
}

void ParticleSystem::draw(Renderer& r) {
    for (const Particle& p : particles_) {
        Color c = startColor;
        c.a *= 1.f - p.age / p.life;  // fade out over the lifetime
        if (sprite) {
            float h = sprite->worldSize().y;
            float k = h > 0 ? startSize / h : 1;
            r.drawSprite(*sprite, p.pos, 0, {k, k}, c);
        } else {
            r.fillWorldRect(p.pos, {startSize, startSize}, c);
        }
    }
}

void ParticleSystem::hashState(StateHash& h) const {
    h.add(particles_.size());
    h.add(transform().position());
}

}  // namespace pz
