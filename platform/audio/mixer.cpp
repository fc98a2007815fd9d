#include "platform/audio/internal/mixer.h"

#include <SDL.h>

#include <algorithm>
#include <vector>

namespace pz::mixer {
namespace {

struct Device {
    SDL_AudioDeviceID id = 0;
    SDL_AudioSpec format{};
    std::vector<Channel> channels;  // the callback reads them under SDL's device lock
    std::vector<int32_t> sum;
};

Device& dev() {
    static Device d;
    return d;
}

void SDLCALL mix(void*, Uint8* stream, int len) {
    Device& d = dev();
    mixInto(d.channels, reinterpret_cast<int16_t*>(stream), size_t(len) / sizeof(int16_t), d.sum);
}

struct Lock {
    Lock() { SDL_LockAudioDevice(dev().id); }
    ~Lock() { SDL_UnlockAudioDevice(dev().id); }
};

bool valid(int ch) { return dev().id && ch >= 0 && size_t(ch) < dev().channels.size(); }

}  // namespace

void mixInto(std::vector<Channel>& channels, int16_t* out, size_t n, std::vector<int32_t>& sum) {
    sum.assign(n, 0);
    for (Channel& c : channels) {
        for (size_t i = 0; i < n && c.playing(); ++i) {
            sum[i] += int32_t(c.samples[c.at++]) * c.volume / kMaxVolume;
            if (c.at == c.count && c.loop) c.at = 0;
        }
    }
    for (size_t i = 0; i < n; ++i) out[i] = int16_t(std::clamp<int32_t>(sum[i], -32768, 32767));
}

bool open(int frequency, int channels, int voices) {
    Device& d = dev();
    if (d.id) return true;
    SDL_AudioSpec want{};
    want.freq = frequency;
    want.format = AUDIO_S16SYS;
    want.channels = Uint8(channels);
    want.samples = 1024;
    want.callback = mix;
    d.id = SDL_OpenAudioDevice(nullptr, 0, &want, &d.format, 0);  // SDL converts for the hardware
    if (!d.id) return false;
    d.channels.assign(size_t(std::max(voices, 1)), Channel{});
    SDL_PauseAudioDevice(d.id, 0);
    return true;
}

void close() {
    Device& d = dev();
    if (!d.id) return;
    SDL_CloseAudioDevice(d.id);
    d.id = 0;
    d.channels.clear();
    d.sum.clear();
    d.sum.shrink_to_fit();
}

bool isOpen() { return dev().id != 0; }

bool running() { return dev().id && SDL_GetAudioDeviceStatus(dev().id) == SDL_AUDIO_PLAYING; }

bool deviceFormat(int& frequency, uint16_t& format, int& channels) {
    if (!dev().id) return false;
    frequency = dev().format.freq;
    format = dev().format.format;
    channels = dev().format.channels;
    return true;
}

int freeChannel() {
    if (!dev().id) return -1;
    Lock l;
    auto& cs = dev().channels;
    for (size_t i = 0; i < cs.size(); ++i)
        if (!cs[i].playing()) return int(i);
    return -1;
}

bool play(int ch, const uint8_t* samples, size_t bytes, bool loop) {
    if (!valid(ch) || !samples) return false;
    Lock l;
    Channel& c = dev().channels[size_t(ch)];
    c.samples = reinterpret_cast<const int16_t*>(samples);
    c.count = bytes / sizeof(int16_t);
    c.at = 0;
    c.loop = loop && c.count > 0;
    return true;
}

void halt(int ch) {
    if (!valid(ch)) return;
    Lock l;
    Channel& c = dev().channels[size_t(ch)];
    c.samples = nullptr;
    c.count = c.at = 0;
    c.loop = false;
}

void forget(const uint8_t* samples) {
    if (!dev().id || !samples) return;
    Lock l;
    for (Channel& c : dev().channels)
        if (c.samples == reinterpret_cast<const int16_t*>(samples)) {
            c.samples = nullptr;
            c.count = c.at = 0;
            c.loop = false;
        }
}

void setVolume(int ch, int v) {
    if (!valid(ch)) return;
    Lock l;
    dev().channels[size_t(ch)].volume = std::clamp(v, 0, kMaxVolume);
}

int volume(int ch) {
    if (!valid(ch)) return -1;
    Lock l;
    return dev().channels[size_t(ch)].volume;
}

void pause(bool paused) {
    if (dev().id) SDL_PauseAudioDevice(dev().id, paused ? 1 : 0);
}

}  // namespace pz::mixer
