#include "platform/audio/synth.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

namespace pz {
namespace {

using json = nlohmann::json;

float envelope(float t, float len, float attack, float decay) {
    float a = attack > 0 ? std::min(1.f, t / attack) : 1.f;
    float d = decay > 0 ? std::clamp((len - t) / decay, 0.f, 1.f) : 1.f;
    return a * d;
}

// An array of frequencies in Hz; 0 is a rest.
template <class Fail>
std::vector<float> tones(const json& v, const std::string& k, Fail& fail) {
    if (!v.is_array()) fail(k + ": expected an array of frequencies");
    std::vector<float> out;
    for (auto& n : v) {
        if (!n.is_number()) fail(k + ": bad frequency " + n.dump());
        float f = n.get<float>();
        if (f != 0 && !(f >= 1 && f <= 20000)) fail(k + ": bad frequency " + n.dump());
        out.push_back(f);
    }
    return out;
}

float wave(SynthSpec::Wave w, double phase) {
    switch (w) {
    case SynthSpec::Sine:
        return static_cast<float>(std::sin(2 * M_PI * phase));
    case SynthSpec::Square:
        return phase < 0.5 ? 1.f : -1.f;
    case SynthSpec::Triangle:
    default:
        return static_cast<float>(phase < 0.5 ? 4 * phase - 1 : 3 - 4 * phase);
    }
}

// Loudness of a note t seconds in, of length len.
float noteEnvelope(const SynthSpec& s, float t, float len) {
    float e = envelope(t, len, s.attack, s.decay);
    if (s.fall > 0 && t > s.attack) e *= std::exp2(-(t - s.attack) / s.fall);
    return e;
}

SynthSpec readSpec(const json& j, const std::string& where) {
    auto fail = [&](const std::string& what) { throw std::runtime_error(where + ": " + what); };
    if (!j.is_object()) fail("expected an object");
    SynthSpec s;
    for (auto& item : j.items()) {
        // Named, not bound: the lambda below captures them.
        const std::string& k = item.key();
        const json& v = item.value();
        auto number = [&](float lo, float hi) {
            if (!v.is_number()) fail(k + ": expected a number, got " + v.dump());
            float x = v.get<float>();
            if (!(x >= lo && x <= hi))
                fail(k + ": " + v.dump() + " is outside " + std::to_string(lo) + " to " + std::to_string(hi));
            return x;
        };
        if (k == "wave") {
            std::string w = v.is_string() ? v.get<std::string>() : "";
            if (w == "sine")
                s.wave = SynthSpec::Sine;
            else if (w == "square")
                s.wave = SynthSpec::Square;
            else if (w == "triangle")
                s.wave = SynthSpec::Triangle;
            else if (w == "noise")
                s.wave = SynthSpec::Noise;
            else
                fail("wave: expected sine, square, triangle or noise, got " + v.dump());
        } else if (k == "from")
            s.from = number(1, 20000);
        else if (k == "to")
            s.to = number(1, 20000);
        else if (k == "length")
            s.length = number(0.001f, 60);
        else if (k == "attack")
            s.attack = number(0, 60);
        else if (k == "decay")
            s.decay = number(0, 60);
        else if (k == "volume")
            s.volume = number(0, 1);
        else if (k == "notes")
            s.notes = tones(v, k, fail);
        else if (k == "bass")
            s.bass = tones(v, k, fail);
        else if (k == "chords") {
            if (!v.is_array() || v.empty()) fail("chords: expected an array of chords");
            s.chords.clear();
            for (auto& c : v) {
                s.chords.push_back(tones(c, "chords", fail));
                if (s.chords.back().empty()) fail("chords: an empty chord");
            }
        } else if (k == "bassVolume")
            s.bassVolume = number(0, 1);
        else if (k == "fall")
            s.fall = number(0, 60);
        else if (k == "tone")
            s.tone = number(0.01f, 1);
        else {
            fail("unknown field \"" + k + "\"");
        }
    }
    if (!j.contains("to")) s.to = s.from;
    return s;
}

}  // namespace

int Synth::frames(const SynthSpec& s) { return static_cast<int>(std::lround(static_cast<double>(s.length) * kRate)); }

std::vector<int16_t> Synth::render(const SynthSpec& s) {
    const int n = frames(s);
    std::vector<int16_t> out(static_cast<size_t>(n));
    // The steps: each note a chord of one, or the chords, or one sweep over the whole length.
    std::vector<std::vector<float>> steps;
    for (float f : s.notes) steps.push_back({f});
    if (steps.empty()) steps = s.chords;
    const bool sweep = steps.empty();
    if (sweep) steps.push_back({s.from});
    const float stepLen = s.length / static_cast<float>(steps.size());
    const float bassLen = s.bass.empty() ? s.length : s.length / static_cast<float>(s.bass.size());
    std::vector<double> phase(8, 0.0);
    double bassPhase = 0;
    uint32_t rng = 0x9E3779B9u;
    float held = 0, low = 0;  // noise: sample-and-hold at the frequency; the low-pass state
    for (int i = 0; i < n; ++i) {
        float t = static_cast<float>(i) / kRate;
        size_t k = std::min(steps.size() - 1, static_cast<size_t>(t / stepLen));
        const std::vector<float>& chord = steps[k];
        float env = noteEnvelope(s, sweep ? t : t - static_cast<float>(k) * stepLen, sweep ? s.length : stepLen);
        float v = 0;
        const size_t voices = std::min(chord.size(), phase.size());
        for (size_t c = 0; c < voices; ++c) {
            float f = sweep ? s.from + (s.to - s.from) * (t / s.length) : chord[c];
            if (f <= 0) continue;  // a rest
            double before = phase[c];
            phase[c] += static_cast<double>(f) / kRate;
            phase[c] -= std::floor(phase[c]);
            if (s.wave == SynthSpec::Noise) {
                if (phase[c] < before || i == 0) {
                    rng = rng * 1664525u + 1013904223u;
                    held = static_cast<float>(rng >> 8) / static_cast<float>(1u << 24) * 2.f - 1.f;
                }
                v += held;
            } else {
                v += wave(s.wave, phase[c]);
            }
        }
        // A chord is as loud as one note, not as their sum.
        if (voices > 1) v /= std::sqrt(static_cast<float>(voices));
        v *= env;
        if (!s.bass.empty()) {
            size_t b = std::min(s.bass.size() - 1, static_cast<size_t>(t / bassLen));
            if (float f = s.bass[b]; f > 0) {
                bassPhase += static_cast<double>(f) / kRate;
                bassPhase -= std::floor(bassPhase);
                float be = noteEnvelope(s, t - static_cast<float>(b) * bassLen, bassLen);
                v += s.bassVolume * be * wave(SynthSpec::Triangle, bassPhase);
            }
        }
        low += s.tone * (v - low);
        out[static_cast<size_t>(i)] =
            static_cast<int16_t>(std::lround(std::clamp(low * s.volume, -1.f, 1.f) * 32767.f));
    }
    return out;
}

std::map<std::string, SynthSpec> Synth::readTable(const std::string& file) {
    std::ifstream in(file);
    if (!in) throw std::runtime_error(file + ": cannot read the sound table");
    json j;
    try {
        j = json::parse(in);
    } catch (const json::exception& e) {
        throw std::runtime_error(file + ": not valid JSON: " + e.what());
    }
    if (!j.is_object() || !j.contains("version")) throw std::runtime_error(file + ": missing \"version\"");
    if (j["version"] != 1) throw std::runtime_error(file + ": unsupported version " + j["version"].dump());
    if (!j.contains("clips") || !j["clips"].is_object()) throw std::runtime_error(file + ": missing \"clips\" object");
    std::map<std::string, SynthSpec> table;
    for (auto& [name, desc] : j["clips"].items()) table[name] = readSpec(desc, file + ": clip " + name);
    return table;
}

}  // namespace pz
