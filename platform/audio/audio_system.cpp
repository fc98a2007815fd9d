#include "platform/audio/audio_system.h"

#include <SDL.h>

#include <cmath>
#include <limits>
#include <string>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/internal/mixer.h"
#include "platform/engine/app.h"
#include "platform/engine/log.h"
#include "platform/engine/time.h"

namespace pz {
namespace {

struct Voice {
    const AudioSource* source;
    const AudioClip* clip;
    int channel;
    double endsAt;
    float scale;
    bool main;
    int applied = -1;  // mixer volume last set, 0–128
};

struct State {
    std::vector<Voice> voices;
    bool open = false;
    bool initedAudio = false;
    int systems = 0;
};

State& st() {
    static State s;
    return s;
}

// Frame times add up in floats: a clip of 0.1 s ends after five frames of 0.02 s.
bool alive(const Voice& v) { return v.endsAt > Time::realtimeSinceStartup + 1e-6; }

float volumeOf(const Voice& v) { return v.source->effectiveVolume() * std::min(v.scale, 1.f); }

void applyVoice(Voice& v) {
    if (v.channel < 0 || !st().open) return;
    int mix = static_cast<int>(std::lround(volumeOf(v) * mixer::kMaxVolume));
    if (mix == v.applied) return;
    mixer::setVolume(v.channel, mix);
    v.applied = mix;
}

void halt(Voice& v) {
    if (v.channel >= 0 && st().open) mixer::halt(v.channel);
    v.channel = -1;
}

}  // namespace

AudioSystem::AudioSystem(bool headless) {
    AudioClip::registerLoader();
    auto& s = st();
    if (s.systems++ > 0) return;  // the device is already open
    if (headless) SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log(std::string("audio: no sound device (") + SDL_GetError() + "), running silent");
        return;
    }
    s.initedAudio = true;
    if (!mixer::open(44100, 2, kChannels)) {
        log(std::string("audio: no sound device (") + SDL_GetError() + "), running silent");
        return;
    }
    s.open = true;
}

AudioSystem::~AudioSystem() {
    auto& s = st();
    if (--s.systems > 0) return;
    for (Voice& v : s.voices) halt(v);
    if (s.open) {
        AudioClip::releaseChunks();
        mixer::close();
        s.open = false;
    }
    if (s.initedAudio) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        s.initedAudio = false;
    }
}

bool AudioSystem::deviceOpen() { return st().open; }

void AudioSystem::afterFrameCalls() {
    auto& s = st();
    // A finished voice is forgotten; its channel (if the device lags) ends on its own.
    std::erase_if(s.voices, [](const Voice& v) { return !alive(v); });
    for (Voice& v : s.voices) applyVoice(v);
    if (s.open && paused_ == App::focused) {
        paused_ = !App::focused;
        mixer::pause(paused_);
    }
}

std::vector<AudioSystem::VoiceInfo> AudioSystem::voicesOf(const AudioSource& src) {
    std::vector<VoiceInfo> out;
    for (const Voice& v : st().voices)
        if (v.source == &src && alive(v)) out.push_back({v.clip, v.channel, v.endsAt, volumeOf(v), !v.main});
    return out;
}

float AudioSystem::channelVolume(int channel) {
    if (!st().open || channel < 0) return -1;
    return static_cast<float>(mixer::volume(channel)) / mixer::kMaxVolume;
}

void AudioSystem::startVoice(AudioSource& src, const AudioClip& clip, float scale, bool main, bool loop) {
    auto& s = st();
    std::erase_if(s.voices, [](const Voice& v) { return !alive(v); });
    double ends = loop ? std::numeric_limits<double>::infinity() : Time::realtimeSinceStartup + clip.length();
    Voice v{&src, &clip, -1, ends, scale, main};
    if (s.open) {
        if (const std::vector<uint8_t>* samples = clip.deviceSamples()) {
            int ch = mixer::freeChannel();
            if (ch >= 0) {
                // The channel may still carry a voice the clock thinks is playing (the device
                // ran ahead); that voice goes silent, its timing stays.
                for (Voice& o : s.voices)
                    if (o.channel == ch) o.channel = -1;
                v.channel = ch;
                applyVoice(v);
                if (!mixer::play(ch, samples->data(), samples->size(), loop)) v.channel = -1;
            }
        }
    }
    s.voices.push_back(v);
}

void AudioSystem::stopVoices(const AudioSource& src, bool mainOnly) {
    auto& s = st();
    std::erase_if(s.voices, [&](Voice& v) {
        if (v.source != &src || (mainOnly && !v.main)) return false;
        halt(v);
        return true;
    });
}

bool AudioSystem::playing(const AudioSource& src) {
    for (const Voice& v : st().voices)
        if (v.source == &src && alive(v)) return true;
    return false;
}

void AudioSystem::apply(const AudioSource& src) {
    for (Voice& v : st().voices)
        if (v.source == &src) applyVoice(v);
}

}  // namespace pz
