#pragma once
// The sound device and the voices playing on it. Opens our mixer (SDL's audio device, no
// codec library) with enough channels for
// overlapping one-shots; without a device (none present, or a headless run) it logs one line
// and runs silent. Voices end by the clock (real seconds), not by the device, so what plays
// when is the same with and without sound.
#include <vector>

#include "platform/engine/engine.h"

namespace pz {

class AudioClip;
class AudioSource;

class AudioSystem : public System {
  public:
    static constexpr int kChannels = 32;

    /// headless: use SDL's dummy audio driver (no sound card needed, nothing heard).
    explicit AudioSystem(bool headless = false);
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    /// A device is open and sounds reach the mixer.
    static bool deviceOpen();

    /// Drops finished voices, applies mute and volume, pauses in the background.
    void afterFrameCalls() override;

    struct VoiceInfo {
        const AudioClip* clip;
        int channel;    // mixer channel, -1 when silent
        double endsAt;  // real seconds; infinity while looping
        float volume;   // applied, 0–1 (0 when muted)
        bool oneShot;
    };
    /// What the source plays now (finished voices excluded).
    static std::vector<VoiceInfo> voicesOf(const AudioSource& s);
    /// The mixer's volume of a channel, 0–1 (-1 with no device).
    static float channelVolume(int channel);

    // Used by AudioSource.
    static void startVoice(AudioSource& s, const AudioClip& c, float scale, bool main, bool loop);
    static void stopVoices(const AudioSource& s, bool mainOnly = false);
    static bool playing(const AudioSource& s);
    /// Applies the source's mute and volume to its voices now.
    static void apply(const AudioSource& s);

  private:
    bool paused_ = false;
};

}  // namespace pz
