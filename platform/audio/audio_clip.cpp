#include "platform/audio/audio_clip.h"

#include <SDL.h>

#include <cstring>
#include <filesystem>
#include <set>
#include <stdexcept>

#include "platform/audio/internal/mixer.h"
#include "platform/engine/log.h"
#include "platform/scene/asset_path.h"

namespace pz {
namespace {

std::set<const AudioClip*>& withChunks() {
    static std::set<const AudioClip*> s;
    return s;
}

// The synth table of the current assets folder, read once per folder.
const std::map<std::string, SynthSpec>& synthTable() {
    static std::string root;
    static std::map<std::string, SynthSpec> table;
    static bool loaded = false;
    std::string file = Assets::fullPath("sounds/synth.json");
    if (!loaded || root != file) {
        table = Synth::readTable(file);
        root = file;
        loaded = true;
    }
    return table;
}

}  // namespace

AudioClip::AudioClip(std::string name, int frequency, uint16_t format, int channels, std::vector<uint8_t> pcm)
    : name_(std::move(name)),
      frequency_(frequency),
      channels_(channels),
      pcm_(std::move(pcm)),
      pcmFrequency_(frequency),
      pcmFormat_(format),
      pcmChannels_(channels) {
    long frameBytes = static_cast<long>(SDL_AUDIO_BITSIZE(format) / 8) * channels;
    frames_ = frameBytes > 0 ? static_cast<long>(pcm_.size()) / frameBytes : 0;
}

AudioClip::~AudioClip() {
    if (forDevice_) mixer::forget(pcm_.data());  // no channel may read freed samples
    withChunks().erase(this);
}

float AudioClip::length() const {
    return frequency_ > 0 ? static_cast<float>(static_cast<double>(frames_) / frequency_) : 0.f;
}

const std::vector<uint8_t>* AudioClip::deviceSamples() const {
    if (forDevice_) return &pcm_;
    int freq = 0, ch = 0;
    uint16_t fmt = 0;
    if (!mixer::deviceFormat(freq, fmt, ch)) return nullptr;
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, pcmFormat_, static_cast<Uint8>(pcmChannels_), pcmFrequency_, fmt,
                          static_cast<Uint8>(ch), freq) < 0) {
        log("audio: cannot convert " + name_ + ": " + SDL_GetError());
        return nullptr;
    }
    if (cvt.needed && !pcm_.empty()) {
        // SDL converts in place in a buffer len_mult times the source; the result, often
        // smaller, is moved into a buffer of its own size and the source freed.
        std::vector<uint8_t> work(pcm_.size() * static_cast<size_t>(cvt.len_mult > 0 ? cvt.len_mult : 1), 0);
        std::memcpy(work.data(), pcm_.data(), pcm_.size());
        cvt.buf = work.data();
        cvt.len = static_cast<int>(pcm_.size());
        if (SDL_ConvertAudio(&cvt) < 0) {
            log("audio: cannot convert " + name_ + ": " + SDL_GetError());
            return nullptr;
        }
        pcm_.assign(work.begin(), work.begin() + cvt.len_cvt);
        pcm_.shrink_to_fit();
    }
    pcmFrequency_ = freq;
    pcmFormat_ = fmt;
    pcmChannels_ = ch;
    forDevice_ = true;
    withChunks().insert(this);
    return &pcm_;
}

void AudioClip::releaseChunks() {
    for (const AudioClip* c : withChunks()) c->forDevice_ = false;  // the samples stay, in that format
    withChunks().clear();
}

std::unique_ptr<AudioClip> AudioClip::synth(const std::string& name, const SynthSpec& desc) {
    std::vector<int16_t> s = Synth::render(desc);
    std::vector<uint8_t> pcm(s.size() * sizeof(int16_t));
    std::memcpy(pcm.data(), s.data(), pcm.size());
    return std::make_unique<AudioClip>(name, Synth::kRate, static_cast<uint16_t>(AUDIO_S16SYS), 1, std::move(pcm));
}

std::unique_ptr<AudioClip> AudioClip::loadWav(const std::string& file) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) throw std::runtime_error(file + ": no such sound file");
    SDL_AudioSpec desc;
    Uint8* buf = nullptr;
    Uint32 len = 0;
    if (!SDL_LoadWAV(file.c_str(), &desc, &buf, &len))
        throw std::runtime_error(file + ": not a readable WAV file: " + SDL_GetError());
    std::vector<uint8_t> pcm(buf, buf + len);
    SDL_FreeWAV(buf);
    return std::make_unique<AudioClip>(std::filesystem::path(file).stem().string(), desc.freq, desc.format,
                                       desc.channels, std::move(pcm));
}

std::unique_ptr<AudioClip> AudioClip::load(const std::string& rel) {
    static const std::string kSynth = "synth:";
    if (rel.rfind(kSynth, 0) == 0) {
        std::string name = rel.substr(kSynth.size());
        std::string wav = assetPath("sounds/" + name + ".wav");
        std::error_code ec;
        if (std::filesystem::exists(wav, ec)) return loadWav(wav);
        const auto& table = synthTable();
        auto it = table.find(name);
        if (it == table.end())
            throw std::runtime_error(rel + ": no sounds/" + name + ".wav and no clip \"" + name + "\" in " +
                                     Assets::fullPath("sounds/synth.json"));
        return synth(name, it->second);
    }
    return loadWav(assetPath(rel));
}

void AudioClip::registerLoader() {
    Assets::setLoader<AudioClip>([](const std::string& rel) { return load(rel); });
}

}  // namespace pz
