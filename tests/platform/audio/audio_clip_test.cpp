#include <set>
#include <vector>

#include "audio_fixture.h"

namespace pz::test {
namespace {

using Clip = AudioTest;

std::string errorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "";
}

TEST_F(Clip, SynthesisedLengthIsExactFromTheSampleCount) {
    SynthSpec s;
    s.length = 0.25f;
    auto a = AudioClip::synth("a", s);
    EXPECT_EQ(a->frames(), 11025);
    EXPECT_FLOAT_EQ(a->length(), 0.25f);
    s.length = 0.1234f;
    s.notes = {440, 660, 880};
    auto b = AudioClip::synth("b", s);
    EXPECT_EQ(b->frames(), 5442);
    EXPECT_FLOAT_EQ(b->length(), 5442.f / 44100.f);
}

TEST_F(Clip, EveryShippedSlotLoadsAndSoundsDifferent) {
    Assets::setRoot(PZ_ASSETS_DIR);
    auto table = Synth::readTable(Assets::fullPath("sounds/synth.json"));
    for (const char* slot :
         {"Jump", "BoxVurmaSes", "altinSes", "fruitSes", "LevelSonu", "Button", "Olme", "KapiAcma", "KalkanAlma",
          "KursunAlma", "KursunAtma", "KursunPatlama", "RekatAlma", "CanAzalma", "Bismillah", "OrucFriut"})
        EXPECT_TRUE(table.count(slot)) << slot;
    std::set<std::vector<int16_t>> sounds;
    for (auto& [name, desc] : table) {
        const AudioClip* c = Assets::get<AudioClip>("synth:" + name);
        EXPECT_GT(c->length(), 0.f) << name;
        EXPECT_FLOAT_EQ(c->length(), desc.length) << name;
        std::vector<int16_t> pcm = Synth::render(desc);
        int peak = 0;
        for (int16_t v : pcm) peak = std::max(peak, std::abs(static_cast<int>(v)));
        EXPECT_GT(peak, 1000) << name << " is audible";
        sounds.insert(std::move(pcm));
    }
    EXPECT_EQ(sounds.size(), table.size()) << "no two slots sound the same";
}

TEST_F(Clip, RecordedWavWinsOverTheTableAndAMissingOneFallsBackToSynthesis) {
    write("sounds/synth.json",
          R"({"version": 1, "clips": {"Jump": {"wave": "square", "from": 300, "to": 600, "length": 0.2},
                                      "Olme": {"wave": "noise", "from": 800, "length": 0.5}}})");
    writeWav(dir / "sounds" / "Olme.wav", 22050, 11025);
    const AudioClip* jump = Assets::get<AudioClip>("synth:Jump");
    EXPECT_FLOAT_EQ(jump->length(), 0.2f) << "no Jump.wav: synthesised";
    const AudioClip* olme = Assets::get<AudioClip>("synth:Olme");
    EXPECT_EQ(olme->frequency(), 22050) << "Olme.wav is used";
    EXPECT_FLOAT_EQ(olme->length(), 0.5f);
    EXPECT_EQ(olme->path, "synth:Olme");
}

TEST_F(Clip, LoadErrorsNameTheFile) {
    write("sounds/synth.json", R"({"version": 1, "clips": {"Jump": {"wave": "square"}}})");
    write("sounds/broken.wav", "RIFF....not a wav at all");
    std::string missing = errorOf([] { Assets::get<AudioClip>("sounds/nope.wav"); });
    EXPECT_NE(missing.find((dir / "sounds" / "nope.wav").string()), std::string::npos) << missing;
    EXPECT_NE(missing.find("no such sound file"), std::string::npos) << missing;
    std::string broken = errorOf([] { Assets::get<AudioClip>("sounds/broken.wav"); });
    EXPECT_NE(broken.find("broken.wav: not a readable WAV"), std::string::npos) << broken;
    std::string unknown = errorOf([] { Assets::get<AudioClip>("synth:Hit"); });
    EXPECT_NE(unknown.find("no clip \"Hit\""), std::string::npos) << unknown;
    EXPECT_NE(unknown.find("synth.json"), std::string::npos) << unknown;
}

int peakOf(const std::vector<int16_t>& pcm, size_t from, size_t to) {
    int peak = 0;
    for (size_t i = from; i < to && i < pcm.size(); ++i) peak = std::max(peak, std::abs(static_cast<int>(pcm[i])));
    return peak;
}

TEST_F(Clip, RestsChordsBassAndFallShapeTheSound) {
    // Two steps of 0.1 s: a rest, then a loud four-tone chord that must not clip past full scale.
    SynthSpec s;
    s.wave = SynthSpec::Square;
    s.length = 0.2f;
    s.attack = 0;
    s.decay = 0;
    s.volume = 1;
    s.chords = {{0}, {440, 554, 659, 880}};
    std::vector<int16_t> pcm = Synth::render(s);
    ASSERT_EQ(pcm.size(), 8820u);
    EXPECT_EQ(peakOf(pcm, 0, 4410), 0) << "a rest is silent";
    EXPECT_GT(peakOf(pcm, 4410, 8820), 10000);
    EXPECT_LE(peakOf(pcm, 4410, 8820), 32767);

    // The bass sounds under the rest.
    s.bass = {110};
    EXPECT_GT(peakOf(Synth::render(s), 0, 4410), 5000);

    // Falling: after four half-lives a note is at most a sixteenth of its start.
    SynthSpec f;
    f.length = 0.5f;
    f.attack = 0;
    f.decay = 0;
    f.fall = 0.05f;
    std::vector<int16_t> pluck = Synth::render(f);
    EXPECT_LT(peakOf(pluck, 8820, 9261) * 16, peakOf(pluck, 0, 441) + 16);

    // A soft tone takes the edges off a square wave: its largest step between samples shrinks.
    SynthSpec hard;
    hard.wave = SynthSpec::Square;
    hard.length = 0.05f;
    SynthSpec soft = hard;
    soft.tone = 0.2f;
    auto maxStep = [](const std::vector<int16_t>& p) {
        int m = 0;
        for (size_t i = 1; i < p.size(); ++i) m = std::max(m, std::abs(p[i] - p[i - 1]));
        return m;
    };
    EXPECT_LT(maxStep(Synth::render(soft)) * 3, maxStep(Synth::render(hard)));
}

TEST_F(Clip, BadSynthTablesNameFileAndClip) {
    struct Case {
        const char* json;
        const char* says;
    };
    const Case cases[] = {
        {R"({"clips": {}})", "missing \"version\""},
        {R"({"version": 2, "clips": {}})", "unsupported version 2"},
        {R"({"version": 1})", "missing \"clips\""},
        {R"({"version": 1, "clips": {"Jump": {"wave": "saw"}}})", "clip Jump: wave: expected sine"},
        {R"({"version": 1, "clips": {"Jump": {"length": -1}}})", "clip Jump: length: -1 is outside"},
        {R"({"version": 1, "clips": {"Jump": {"volume": "loud"}}})", "clip Jump: volume: expected a number"},
        {R"({"version": 1, "clips": {"Jump": {"pitch": 3}}})", "clip Jump: unknown field \"pitch\""},
        {R"({"version": 1, "clips": {"Jump": {"notes": [440, -5]}}})", "clip Jump: notes: bad frequency -5"},
        {R"({"version": 1, "clips": {"Jump": {"chords": [[440], []]}}})", "clip Jump: chords: an empty chord"},
        {R"({"version": 1, "clips": {"Jump": {"chords": [440]}}})", "clip Jump: chords: expected an array"},
        {R"({"version": 1, "clips": {"Jump": {"bass": [30000]}}})", "clip Jump: bass: bad frequency 30000"},
        {R"({"version": 1, "clips": )", "not valid JSON"},
    };
    for (const Case& c : cases) {
        write("t.json", c.json);
        std::string e = errorOf([&] { Synth::readTable((dir / "t.json").string()); });
        EXPECT_NE(e.find((dir / "t.json").string()), std::string::npos) << e;
        EXPECT_NE(e.find(c.says), std::string::npos) << c.json << " -> " << e;
    }
}

// Converted once for the device: the clip then holds the device's samples alone, in a buffer of
// their size (mono 16-bit at 44.1 kHz to the device's stereo: four bytes a frame), and keeps
// its length. A WAV at another rate and width converts the same way.
TEST_F(Clip, ConversionForTheDeviceKeepsOneBufferOfTheResultsSize) {
    if (!AudioSystem::deviceOpen()) GTEST_SKIP() << "no sound device, not even SDL's dummy one";
    SynthSpec tone;
    tone.length = 0.25f;
    auto synth = AudioClip::synth("tone", tone);
    const long frames = synth->frames();
    const float length = synth->length();
    EXPECT_EQ(synth->sampleBytes(), size_t(frames) * 2);
    ASSERT_NE(synth->deviceSamples(), nullptr);
    EXPECT_EQ(synth->sampleBytes(), size_t(frames) * 4) << "the source kept, or the buffer not shrunk";
    EXPECT_EQ(synth->frames(), frames);
    EXPECT_FLOAT_EQ(synth->length(), length);

    // 8-bit mono at 11,025 Hz: four times the rate, twice the width, twice the channels.
    std::vector<uint8_t> pcm(11025 / 4, 128);
    const uint16_t kU8 = 0x0008;  // SDL's AUDIO_U8
    AudioClip wav("low", 11025, kU8, 1, pcm);
    ASSERT_NE(wav.deviceSamples(), nullptr);
    EXPECT_NEAR(double(wav.sampleBytes()), double(pcm.size()) * 16, 64);
    EXPECT_FLOAT_EQ(wav.length(), float(double(pcm.size()) / 11025));
    AudioClip::releaseChunks();  // the device may close and open again: the samples stay
    EXPECT_NE(wav.deviceSamples(), nullptr);
}

}  // namespace
}  // namespace pz::test
