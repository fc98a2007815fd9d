// The mixer's sum of its channels, as the device's callback runs it.
#include <gtest/gtest.h>

#include <vector>

#include "platform/audio/internal/mixer.h"

namespace pz::test {
namespace {

using mixer::Channel;

std::vector<int16_t> mixed(std::vector<Channel>& cs, size_t n) {
    std::vector<int16_t> out(n, 123);  // whatever the buffer held before
    std::vector<int32_t> sum;
    mixer::mixInto(cs, out.data(), n, sum);
    return out;
}

TEST(Mixer, OverlappingSoundsSumAtTheirVolumesClipAndEndWhileAMusicLoopWraps) {
    const std::vector<int16_t> a = {3000, 3000, 3000}, b = {-400, 30000, 30000, 30000, 500}, music = {7, 8};
    std::vector<Channel> cs(4);
    cs[0] = {a.data(), a.size()};
    cs[1] = {b.data(), b.size()};
    cs[2] = {music.data(), music.size(), 0, true, 64};  // a loop at half volume
    // cs[3] plays nothing
    auto out = mixed(cs, 6);
    // 3000 - 400 + 3; then clipped at 16 bits; then a is over, then b; the music 3, 4, 3, 4…
    EXPECT_EQ(out, (std::vector<int16_t>{2603, 32767, 32767, 30004, 503, 4}));
    EXPECT_FALSE(cs[0].playing());
    EXPECT_FALSE(cs[1].playing());
    EXPECT_TRUE(cs[2].playing()) << "a loop never ends";
    EXPECT_EQ(mixed(cs, 3), (std::vector<int16_t>{3, 4, 3}));
    cs[2].volume = 0;  // muted: silence, the loop still moving on
    EXPECT_EQ(mixed(cs, 2), (std::vector<int16_t>{0, 0}));
    EXPECT_EQ(cs[2].at, 1u);
}

}  // namespace
}  // namespace pz::test
