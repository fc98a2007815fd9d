// The mixer's sum of its channels, as the device's callback runs it.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "platform/audio/audio_system.h"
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

// On SDL's dummy device: channels are handed out until every one plays, the samples of a clip
// being freed stop wherever they play, and nothing is read past the channels.
TEST(MixerDevice, HandsOutEveryChannelOnceAndStopsTheChannelsOfFreedSamples) {
    int frequency = 0, channels = 0;
    uint16_t format = 0;
    {
        // The samples outlive the device: its thread mixes them until it is closed.
        std::vector<uint8_t> a(4096, 1), b(4096, 2);
        AudioSystem audio(/*headless=*/true);
        if (!mixer::isOpen()) GTEST_SKIP() << "no sound device, not even SDL's dummy one";
        ASSERT_TRUE(mixer::deviceFormat(frequency, format, channels));
        EXPECT_EQ(frequency, 44100);
        EXPECT_EQ(channels, 2);
        EXPECT_TRUE(mixer::running()) << "the device is left paused: nothing would be heard";
        std::set<int> seen, ofA;
        for (int i = 0; i < AudioSystem::kChannels; ++i) {
            int ch = mixer::freeChannel();
            ASSERT_GE(ch, 0) << "only " << i << " channels";
            seen.insert(ch);
            if (i % 2) ofA.insert(ch);
            ASSERT_TRUE(mixer::play(ch, (i % 2 ? a : b).data(), a.size(), /*loop=*/true));
        }
        EXPECT_EQ(seen.size(), size_t(AudioSystem::kChannels));
        EXPECT_EQ(mixer::freeChannel(), -1) << "every channel plays";
        EXPECT_FALSE(mixer::play(AudioSystem::kChannels, a.data(), a.size(), false));
        EXPECT_EQ(mixer::volume(-1), -1);
        EXPECT_EQ(mixer::volume(AudioSystem::kChannels), -1);
        mixer::forget(a.data());  // the loops of a stop, those of b play on
        int freed = 0;
        for (int ch; (ch = mixer::freeChannel()) >= 0; ++freed) {
            EXPECT_EQ(ofA.count(ch), 1u) << "channel " << ch << " played b";
            mixer::play(ch, b.data(), b.size(), true);
        }
        EXPECT_EQ(freed, AudioSystem::kChannels / 2);
        mixer::forget(nullptr);  // nothing
        EXPECT_EQ(mixer::freeChannel(), -1);
    }
    EXPECT_FALSE(mixer::deviceFormat(frequency, format, channels)) << "no device after the last system closed it";
}

}  // namespace
}  // namespace pz::test
