#pragma once
// A sound: its PCM samples, converted once to the sound device's format when a device opens
// (the converted samples replace the source ones: one copy, sized to what it holds).
//
// Scenes name clips by path under assets/: "sounds/NAME.wav" is a WAV file, "synth:NAME" is
// the entry NAME of assets/sounds/synth.json synthesised at load, unless assets/sounds/NAME.wav
// exists (a designer's recording wins). The length is known from the sample count, with or
// without a sound device.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/synth.h"
#include "platform/scene/assets.h"

namespace pz {

class AudioClip : public Asset {
  public:
    /// PCM in SDL's terms: frequency, sample format (an SDL_AudioFormat) and channels.
    AudioClip(std::string name, int frequency, uint16_t format, int channels, std::vector<uint8_t> pcm);
    ~AudioClip() override;
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& name() const { return name_; }
    /// Seconds, exactly frames / frequency.
    float length() const;
    long frames() const { return frames_; }
    int frequency() const { return frequency_; }
    int channels() const { return channels_; }
    /// Bytes of samples held (the source's, or the device's once converted).
    size_t sampleBytes() const { return pcm_.capacity(); }

    /// The samples in the open sound device's format, converted at the first asking; null
    /// while no device is open or when they cannot be converted.
    const std::vector<uint8_t>* deviceSamples() const;

    static std::unique_ptr<AudioClip> synth(const std::string& name, const SynthSpec& desc);
    /// Reads a WAV file (full path); throws std::runtime_error naming the file.
    static std::unique_ptr<AudioClip> loadWav(const std::string& file);
    /// Loads an asset path as described above; throws naming the file or the table entry.
    static std::unique_ptr<AudioClip> load(const std::string& rel);
    /// Makes Assets::get<AudioClip> use load().
    static void registerLoader();
    /// The device is closing: the next one converts again (from the samples held).
    static void releaseChunks();

  private:
    std::string name_;
    int frequency_;  // of the source, as are frames_ and channels_
    int channels_;
    long frames_;
    // The samples held and their format (the source's until converted for a device).
    mutable std::vector<uint8_t> pcm_;
    mutable int pcmFrequency_;
    mutable uint16_t pcmFormat_;
    mutable int pcmChannels_;
    mutable bool forDevice_ = false;  // pcm_ is in the open device's format
};

}  // namespace pz
