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

SynthSpec readSpec(const json& j, const std::string& where) {
    auto fail = [&](const std::string& what) { throw std::runtime_error(where + ": " + what); };
    if (!j.is_object()) fail("expected an object");
    SynthSpec s;
    for (auto& [k, v] : j.items()) {
        auto number = [&](float lo, float hi) {
            if (!v.is_number()) fail(k + ": expected a number, got " + v.dump());
            float x = v.get<float>();
            if (!(x >= lo && x <= hi)) fail(k + ": " + v.dump() + " is outside " + std::to_string(lo) + " to " + std::to_string(hi));
            return x;
        };
        if (k == "wave") {
            std::string w = v.is_string() ? v.get<std::string>() : "";
            if (w == "sine") s.wave = SynthSpec::Sine;
            else if (w == "square") s.wave = SynthSpec::Square;
            else if (w == "triangle") s.wave = SynthSpec::Triangle;
            else if (w == "noise") s.wave = SynthSpec::Noise;
            else fail("wave: expected sine, square, triangle or noise, got " + v.dump());
        } else if (k == "from") s.from = number(1, 20000);
        else if (k == "to") s.to = number(1, 20000);
        else if (k == "length") s.length = number(0.001f, 60);
        else if (k == "attack") s.attack = number(0, 60);
        else if (k == "decay") s.decay = number(0, 60);
        else if (k == "volume") s.volume = number(0, 1);
        else if (k == "notes") {
            if (!v.is_array()) fail("notes: expected an array of frequencies");
            s.notes.clear();
            for (auto& n : v) {
                if (!n.is_number() || n.get<float>() < 1 || n.get<float>() > 20000) fail("notes: bad frequency " + n.dump());
                s.notes.push_back(n.get<float>());
            }
        } else {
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
    const size_t notes = s.notes.size();
    const float noteLen = notes ? s.length / static_cast<float>(notes) : s.length;
    double phase = 0;
    uint32_t rng = 0x9E3779B9u;
    float held = 0;  // noise: sample-and-hold at the frequency
    for (int i = 0; i < n; ++i) {
        float t = static_cast<float>(i) / kRate;
        float f, env;
        if (notes) {
            size_t k = std::min(notes - 1, static_cast<size_t>(t / noteLen));
            f = s.notes[k];
            env = envelope(t - static_cast<float>(k) * noteLen, noteLen, s.attack, s.decay);
        } else {
            f = s.from + (s.to - s.from) * (t / s.length);
            env = envelope(t, s.length, s.attack, s.decay);
        }
        double before = phase;
        phase += static_cast<double>(f) / kRate;
        phase -= std::floor(phase);
        float v;
        switch (s.wave) {
        case SynthSpec::Sine: v = static_cast<float>(std::sin(2 * M_PI * phase)); break;
        case SynthSpec::Square: v = phase < 0.5 ? 1.f : -1.f; break;
        case SynthSpec::Triangle: v = static_cast<float>(phase < 0.5 ? 4 * phase - 1 : 3 - 4 * phase); break;
        case SynthSpec::Noise:
        default:
            if (phase < before || i == 0) {
                rng = rng * 1664525u + 1013904223u;
                held = static_cast<float>(rng >> 8) / static_cast<float>(1u << 24) * 2.f - 1.f;
            }
            v = held;
            break;
        }
        out[static_cast<size_t>(i)] = static_cast<int16_t>(std::lround(v * env * s.volume * 32767.f));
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
