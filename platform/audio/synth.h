#pragma once
// Sound effects made from a few numbers: a waveform swept between two frequencies (or a
// short run of notes) under an attack/decay envelope. The game's clip slots are listed in
// assets/sounds/synth.json, so every slot sounds different without any recorded file.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace pz {

struct SynthSpec {
    enum Wave { Sine, Square, Triangle, Noise };
    Wave wave = Sine;
    float from = 440;      // Hz at the start
    float to = 440;        // Hz at the end (a sweep)
    float length = 0.2f;   // seconds
    float attack = 0.01f;  // seconds of fade-in (each note when there are notes)
    float decay = 0.1f;    // seconds of fade-out at the end (of each note)
    float volume = 0.5f;   // 0–1
    /// When not empty: these frequencies in turn, each for length / notes.size(); 0 is a rest.
    std::vector<float> notes;
    /// Used when there are no notes: chords in turn, the tones of each sounding together.
    std::vector<std::vector<float>> chords;
    /// A second, lower voice (a triangle) under the notes or chords: its own steps across
    /// the length, 0 a rest, at bassVolume of the clip's volume.
    std::vector<float> bass;
    float bassVolume = 0.6f;
    /// Seconds for a note to fall to half its loudness after the attack (0: it holds): a
    /// plucked, bell-like note instead of an organ's.
    float fall = 0;
    /// 0–1: how much of the raw wave passes a one-pole low-pass (1: all of it); softens
    /// square waves.
    float tone = 1;
};

class Synth {
  public:
    static constexpr int kRate = 44100;
    /// Frames such a clip has: exactly round(length × rate).
    static int frames(const SynthSpec& s);
    /// Mono signed 16-bit samples at kRate.
    static std::vector<int16_t> render(const SynthSpec& s);
    /// The table in `file` (JSON: {"version": 1, "clips": {NAME: {...}}}); errors throw
    /// std::runtime_error naming the file and the clip.
    static std::map<std::string, SynthSpec> readTable(const std::string& file);
};

}  // namespace pz
