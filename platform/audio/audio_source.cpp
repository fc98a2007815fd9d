#include "platform/audio/audio_source.h"

#include <algorithm>

#include "platform/audio/audio_system.h"

namespace pz {

AudioSource::~AudioSource() { AudioSystem::stopVoices(*this); }

void AudioSource::play() {
    AudioSystem::stopVoices(*this, /*mainOnly=*/true);
    if (clip) AudioSystem::startVoice(*this, *clip, 1, /*main=*/true, loop);
}

void AudioSource::playOneShot(const AudioClip* c, float volumeScale) {
    if (c) AudioSystem::startVoice(*this, *c, std::max(0.f, volumeScale), /*main=*/false, false);
}

void AudioSource::stop() { AudioSystem::stopVoices(*this); }

bool AudioSource::isPlaying() const { return AudioSystem::playing(*this); }

float AudioSource::effectiveVolume() const { return mute ? 0.f : std::clamp(volume, 0.f, 1.f); }

void AudioSource::onCreate() {
    awake_ = true;
    if (playOnAwake) play();
}

void AudioSource::onDestroy() { stop(); }

void AudioSource::onActivationChanged(bool on) {
    // Switching a source off silences it; switching it back on plays again if it plays on awake.
    if (!on)
        stop();
    else if (playOnAwake && awake_ && !isPlaying())
        play();
}

void AudioSource::describe(Describe<AudioSource>& d) {
    d.field("clip", &AudioSource::clip)
        .field("playOnAwake", &AudioSource::playOnAwake)
        .field("loop", &AudioSource::loop)
        .field("mute", &AudioSource::mute)
        .field("volume", &AudioSource::volume)
        .op("Play", &AudioSource::play)
        .op("Stop", &AudioSource::stop);
}

}  // namespace pz
