#include "platform/audio/audio_clip.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstring>
#include <filesystem>
#include <set>
#include <stdexcept>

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
    : name_(std::move(name)), frequency_(frequency), format_(format), channels_(channels), pcm_(std::move(pcm)) {}

AudioClip::~AudioClip() {
    if (chunk_) {
        Mix_FreeChunk(chunk_);
        withChunks().erase(this);
    }
}

long AudioClip::frames() const {
    long frameBytes = static_cast<long>(SDL_AUDIO_BITSIZE(format_) / 8) * channels_;
    return frameBytes > 0 ? static_cast<long>(pcm_.size()) / frameBytes : 0;
}

float AudioClip::length() const {
    return frequency_ > 0 ? static_cast<float>(static_cast<double>(frames()) / frequency_) : 0.f;
}

Mix_Chunk* AudioClip::chunk() const {
    if (chunk_) return chunk_;
    int freq = 0, ch = 0;
    Uint16 fmt = 0;
    if (!Mix_QuerySpec(&freq, &fmt, &ch)) return nullptr;
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, format_, static_cast<Uint8>(channels_), frequency_, fmt, static_cast<Uint8>(ch), freq) <
        0) {
        log("audio: cannot convert " + name_ + ": " + SDL_GetError());
        return nullptr;
    }
    converted_.assign(pcm_.size() * static_cast<size_t>(cvt.len_mult > 0 ? cvt.len_mult : 1), 0);
    std::memcpy(converted_.data(), pcm_.data(), pcm_.size());
    if (cvt.needed) {
        cvt.buf = converted_.data();
        cvt.len = static_cast<int>(pcm_.size());
        if (SDL_ConvertAudio(&cvt) < 0) {
            log("audio: cannot convert " + name_ + ": " + SDL_GetError());
            converted_.clear();
            return nullptr;
        }
        converted_.resize(static_cast<size_t>(cvt.len_cvt));
    }
    if (converted_.empty()) converted_.assign(4, 0);  // the mixer refuses empty chunks
    chunk_ = Mix_QuickLoad_RAW(converted_.data(), static_cast<Uint32>(converted_.size()));
    if (chunk_) withChunks().insert(this);
    return chunk_;
}

void AudioClip::releaseChunks() {
    for (const AudioClip* c : withChunks()) {
        Mix_FreeChunk(c->chunk_);
        c->chunk_ = nullptr;
        c->converted_.clear();
    }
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
