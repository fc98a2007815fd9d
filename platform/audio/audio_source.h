#pragma once
// A sound source on an entity: plays its clip (play) or any clip on top (playOneShot).
// Mute and volume apply to everything it plays, at once. Playing time is counted in real
// seconds (Time::realtimeSinceStartup), so isPlaying() is the same in headless runs: a clip
// plays for its length, a looping one until stopped. With no sound device it runs silent
// with the same timing.
#include "platform/audio/audio_clip.h"
#include "platform/engine/component.h"
#include "platform/scene/registry.h"

namespace pz {

class AudioSource : public Component {
  public:
    const AudioClip* clip = nullptr;
    bool playOnAwake = false;
    bool loop = false;
    bool mute = false;
    float volume = 1;  // 0–1

    ~AudioSource() override;

    /// Starts `clip` from its beginning (again, if it was playing).
    void play();
    /// Plays `c` once beside whatever plays already, at volume × volumeScale.
    void playOneShot(const AudioClip* c, float volumeScale = 1);
    /// Stops everything this source plays.
    void stop();
    /// Something this source started is still sounding (one-shots included).
    bool isPlaying() const;
    /// The volume its sounds get now: 0 when muted.
    float effectiveVolume() const;

    void onCreate() override;
    void onDestroy() override;
    void onActivationChanged(bool activeAndEnabled) override;

    static void describe(Describe<AudioSource>& d);

  private:
    bool awake_ = false;
};

}  // namespace pz
