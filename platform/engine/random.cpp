#include "platform/engine/random.h"

namespace pz {
namespace {
// xorshift64*: tiny, fast and identical on every platform (std distributions are not).
uint64_t g_state = 0x9E3779B97F4A7C15ull;
}  // namespace

void Random::seed(uint64_t s) { g_state = s ? s * 0x9E3779B97F4A7C15ull : 0x9E3779B97F4A7C15ull; }

uint32_t Random::next() {
    g_state ^= g_state >> 12;
    g_state ^= g_state << 25;
    g_state ^= g_state >> 27;
    return static_cast<uint32_t>((g_state * 0x2545F4914F6CDD1Dull) >> 32);
}

float Random::value() { return static_cast<float>(next() % 16777217u) / 16777216.0f; }

float Random::range(float min, float max) { return min + (max - min) * value(); }

int Random::range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    uint32_t span = static_cast<uint32_t>(maxExclusive - min);
    return min + static_cast<int>(next() % span);
}

}  // namespace pz
