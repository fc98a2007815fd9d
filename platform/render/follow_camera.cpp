#include "platform/render/follow_camera.h"

#include <cmath>
#include <cstdint>

#include "platform/engine/time.h"

namespace pz {
namespace {

// -1..1 at lattice point i of channel ch.
float lattice(int64_t i, int seed, int ch) {
    uint64_t x =
        uint64_t(i) * 0x9E3779B97F4A7C15ull ^ (uint64_t(uint32_t(seed)) << 32) ^ uint64_t(ch) * 0xC2B2AE3D27D4EB4Full;
    x ^= x >> 33;
    x *= 0xFF51AFD7ED558CCDull;
    x ^= x >> 33;
    x *= 0xC4CEB9FE1A85EC53ull;
    x ^= x >> 33;
    return float(x >> 40) / float(1 << 23) - 1.f;
}

// Smooth value noise.
float noise1(double t, int seed, int ch) {
    double f = std::floor(t);
    float u = float(t - f);
    u = u * u * (3 - 2 * u);
    int64_t i = int64_t(f);
    return lerpf(lattice(i, seed, ch), lattice(i + 1, seed, ch), u);
}

constexpr double kBaseHz = 25;

}  // namespace

Vec2 FollowCamera::noiseAt(double t) const {
    if (noiseAmplitude == 0) return {};
    double s = t * kBaseHz * noiseFrequency;
    float a = noiseAmplitude * noiseScale;
    return {noise1(s, noiseSeed, 0) * a, noise1(s, noiseSeed, 1) * a};
}

Vec2 FollowCamera::aimed(Vec2 want) {
    // Inside the dead zone the aim stays; past its edge it is dragged along by the target.
    auto axis = [](float aim, float w, float half) {
        if (half <= 0) return w;
        if (w > aim + half) return w - half;
        if (w < aim - half) return w + half;
        return aim;
    };
    aim_ = {axis(aim_.x, want.x, deadZone.x), axis(aim_.y, want.y, deadZone.y)};
    return aim_;
}

void FollowCamera::onStart() {
    lastNoise_ = {};
    // The first frame starts on the target, not sliding in from the scene's placement.
    if (Entity* t = target.get()) {
        aim_ = t->transform.position() + offset;
        Vec2 want = aim_;
        if (bounded)
            want = {clampf(want.x, minPosition.x, maxPosition.x), clampf(want.y, minPosition.y, maxPosition.y)};
        transform().setPosition(want);
    }
}

void FollowCamera::onLateFrame() {
    // Work on the un-shaken position, so the shake never accumulates.
    Vec2 base = transform().position() - lastNoise_;
    if (Entity* t = target.get()) {
        Vec2 want = aimed(t->transform.position() + offset);
        // Kept inside the level, so the view never shows what lies past its edges.
        if (bounded)
            want = {clampf(want.x, minPosition.x, maxPosition.x), clampf(want.y, minPosition.y, maxPosition.y)};
        if (smoothing <= 0) {
            base = want;
        } else {
            float k = 1.f - std::exp(-Time::deltaTime / smoothing);
            base = base + (want - base) * k;
        }
    }
    lastNoise_ = noiseAt(Time::time);
    transform().setPosition(base + lastNoise_);
}

}  // namespace pz
