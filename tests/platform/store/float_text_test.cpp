// The printf-based float text (used where the C++ library has no float to_chars) must match
// to_chars byte for byte: stored floats and state hashes read the same in every build.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

#include "platform/store/float_text.h"

namespace {

TEST(FloatText, EdgeValuesReadTheSameAsToChars) {
    const float cases[] = {0.f,
                           -0.f,
                           1.f,
                           -1.f,
                           0.1f,
                           2.5f,
                           100.f,
                           123456.f,
                           1e7f,
                           16777216.f,
                           1e10f,
                           3.4028235e38f,
                           1e-5f,
                           0.0001f,
                           1.17549435e-38f,
                           1.4e-45f,
                           std::numeric_limits<float>::denorm_min(),
                           std::numeric_limits<float>::lowest(),
                           std::numeric_limits<float>::infinity(),
                           -std::numeric_limits<float>::infinity(),
                           0.3f,
                           1.0e15f,
                           123.456f,
                           9.999999e-5f};
    for (float f : cases)
        EXPECT_EQ(pz::portableFloatText(f), pz::floatText(f)) << "bits " << std::bit_cast<uint32_t>(f);
    EXPECT_EQ(pz::portableFloatText(std::nanf("")), "nan");
}

// Every exponent and many mantissas: a fixed seed, so a failure names a reproducible float.
TEST(FloatText, SampledFloatsReadTheSameAsToChars) {
    std::mt19937 gen(12345);
    int mismatches = 0;
    for (int i = 0; i < 200000 && mismatches < 5; ++i) {
        const float f = std::bit_cast<float>(static_cast<uint32_t>(gen()));
        if (std::isnan(f)) continue;
        const std::string got = pz::portableFloatText(f), want = pz::floatText(f);
        if (got != want) {
            ++mismatches;
            ADD_FAILURE() << "bits " << std::bit_cast<uint32_t>(f) << ": " << got << " vs " << want;
        }
    }
    // Small integers and short decimals, the values a game really stores.
    for (int i = -2000; i <= 2000; ++i) {
        const float f = static_cast<float>(i) / 8.f, g = static_cast<float>(i) * 0.01f;
        EXPECT_EQ(pz::portableFloatText(f), pz::floatText(f));
        EXPECT_EQ(pz::portableFloatText(g), pz::floatText(g));
    }
}

}  // namespace
