#pragma once
// Internal to platform/audio: a small mixer on SDL's own audio device. Channels play 16-bit
// samples already in the device's format (converted once per clip), once or in a loop, each at
// its own volume, summed and clipped in SDL's audio callback. It is all the game's sounds
// need: overlapping one-shots, a looping music track, volume, mute and pause.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace pz::mixer {

constexpr int kMaxVolume = 128;

/// One channel's play: samples (one per device channel of a frame), how far it got, looping,
/// volume.
struct Channel {
    const int16_t* samples = nullptr;
    size_t count = 0, at = 0;
    bool loop = false;
    int volume = kMaxVolume;
    bool playing() const { return samples && at < count; }
};
/// Sums the channels' next `n` samples into `out` (clipped to 16 bits), moving each on; `sum`
/// is scratch space. What the device's callback does.
void mixInto(std::vector<Channel>& channels, int16_t* out, size_t n, std::vector<int32_t>& sum);

/// Opens the device (signed 16-bit, `channels` channels at `frequency` Hz; SDL converts for the
/// hardware) with `voices` channels of ours. False when there is no device (SDL_GetError says why).
bool open(int frequency, int channels, int voices);
void close();
bool isOpen();
/// The device is open and not paused (its callback runs).
bool running();
/// The device's format as our samples must be: frequency, SDL_AudioFormat and channels.
bool deviceFormat(int& frequency, uint16_t& format, int& channels);

/// A channel playing nothing, or -1.
int freeChannel();
/// Plays `bytes` of device-format samples on `channel` (replacing what it played); the samples
/// must outlive the play.
bool play(int channel, const uint8_t* samples, size_t bytes, bool loop);
void halt(int channel);
/// Halts every channel playing these samples (they are about to be freed).
void forget(const uint8_t* samples);
void setVolume(int channel, int volume);  // 0 to kMaxVolume
int volume(int channel);
void pause(bool paused);

}  // namespace pz::mixer
