#pragma once
// The one seeded random source: the same seed and input replay a run exactly.
#include <cstdint>

namespace pz {

class Random {
  public:
    static void seed(uint64_t s);
    /// Uniform in [0, 1], both ends included.
    static float value();
    /// Uniform float in [min, max], both ends included.
    static float range(float min, float max);
    /// Uniform int in [min, maxExclusive); returns min when the range is empty.
    static int range(int min, int maxExclusive);
    static uint32_t next();
};

}  // namespace pz
