/*
 * Follows sources from play to the end of their sound by stepping the engine and asking which
 * voices are left. Time is counted in frames of 0.02 s against clips of known length, so the end
 * of a sound can be checked to the frame. Checks on mixer channels run only when a device is open,
 * while the timing must hold without one. The last two tests build their own AudioSystem to cover
 * a missing driver and the dummy one.
 */
#include <cstdlib>
#include "audio_fixture.h"

#include "platform/scene/registry.h"

namespace pz::test {
namespace {

using Source = AudioTest;

// The caller owns the clip. Sources are given a plain pointer to it, so it has to be kept in a
// variable while it is played.
std::unique_ptr<AudioClip> tone(float length) {
    SynthSpec s;
    s.length = length;
    return AudioClip::synth("tone", s);
}

TEST_F(Source, PlaysForTheClipsLengthOfRealTime) {
    auto clip = tone(0.1f);
    AudioSource& src = source();
    src.clip = clip.get();
    EXPECT_FALSE(src.isPlaying());
    frames(1);
    src.play();
    EXPECT_TRUE(src.isPlaying());
    frames(4);
    EXPECT_TRUE(src.isPlaying()) << "0.08 s of 0.1";
    frames(1);
    EXPECT_FALSE(src.isPlaying()) << "ended at 0.1 s";
    EXPECT_TRUE(AudioSystem::voicesOf(src).empty());
}

TEST_F(Source, TimeScaleZeroDoesNotStopSound) {
    auto clip = tone(0.1f);
    AudioSource& src = source();
    src.clip = clip.get();
    src.play();
    Time::timeScale = 0;
    // 6 frames make 0.12 s, longer than the clip, so the sound must be over although game time
    // stood still.
    frames(6);
    EXPECT_FALSE(src.isPlaying()) << "sounds run on real time";
}

TEST_F(Source, OneShotsOverlap) {
    auto shortClip = tone(0.1f), longClip = tone(0.3f);
    AudioSource& src = source();
    src.playOneShot(shortClip.get());
    src.playOneShot(longClip.get());
    src.playOneShot(shortClip.get(), 0.5f);
    auto v = AudioSystem::voicesOf(src);
    ASSERT_EQ(v.size(), 3u);
    // Voices are listed in the order they were started, so index 2 is the third call, the one with
    // half volume.
    EXPECT_FLOAT_EQ(v[2].volume, 0.5f);
    if (AudioSystem::deviceOpen()) {
        EXPECT_GE(v[0].channel, 0);
        EXPECT_NE(v[0].channel, v[1].channel) << "each one-shot on its own channel";
        EXPECT_NE(v[1].channel, v[2].channel);
    }
    // After 0.1 s both short clips are over. The 10 frames further down bring the total to 0.3 s,
    // the end of the long one.
    frames(5);
    EXPECT_EQ(AudioSystem::voicesOf(src).size(), 1u);
    EXPECT_TRUE(src.isPlaying()) << "the long one goes on";
    frames(10);
    EXPECT_FALSE(src.isPlaying());
}

TEST_F(Source, TwoSourcesStartedInOneFrameBothPlayToTheirEnd) {
    auto clip = tone(0.2f);
    AudioSource& a = source();
    AudioSource& b = source();
    frames(1);
    a.clip = b.clip = clip.get();
    a.play();
    b.play();
    // 9 frames are 0.18 s and the tenth makes 0.2 s. Both sources share one clip, and neither may
    // cut the other short.
    frames(9);
    EXPECT_TRUE(a.isPlaying());
    EXPECT_TRUE(b.isPlaying());
    frames(1);
    EXPECT_FALSE(a.isPlaying());
    EXPECT_FALSE(b.isPlaying());
}

TEST_F(Source, MuteSilencesAtOnceAndKeepsTheClockRunning) {
    auto clip = tone(1.0f);
    AudioSource& src = source();
    src.clip = clip.get();
    src.play();
    src.volume = 0.5f;  // set after play, as the sound manager does
    // The voice takes over the source's new volume in the frame, so one has to run before it is
    // read.
    frames(1);
    auto v = AudioSystem::voicesOf(src);
    ASSERT_EQ(v.size(), 1u);
    EXPECT_FLOAT_EQ(v[0].volume, 0.5f);
    if (AudioSystem::deviceOpen()) {
        EXPECT_NEAR(AudioSystem::channelVolume(v[0].channel), 0.5f, 0.01f);
    }

    src.mute = true;
    frames(1);
    v = AudioSystem::voicesOf(src);
    // Muting keeps the voice and only takes its volume to 0. If the voice were dropped, the sound
    // could not go on from its place after unmuting.
    ASSERT_EQ(v.size(), 1u);
    EXPECT_EQ(v[0].volume, 0.f);
    EXPECT_EQ(src.effectiveVolume(), 0.f);
    if (AudioSystem::deviceOpen()) {
        EXPECT_EQ(AudioSystem::channelVolume(v[0].channel), 0.f);
    }
    EXPECT_TRUE(src.isPlaying()) << "a muted source still plays, silently";

    src.mute = false;
    frames(1);
    // The source's own volume was not touched by mute, so 0.5 comes back without being set again.
    EXPECT_FLOAT_EQ(AudioSystem::voicesOf(src)[0].volume, 0.5f);

    // A one-shot started on a muted source is silent from its first sample.
    src.mute = true;
    src.playOneShot(clip.get());
    // No frame is run after the start, so the silence must be there from the beginning. The voice
    // just started is the last in the list.
    v = AudioSystem::voicesOf(src);
    EXPECT_EQ(v.back().volume, 0.f);
    if (AudioSystem::deviceOpen() && v.back().channel >= 0) {
        EXPECT_EQ(AudioSystem::channelVolume(v.back().channel), 0.f);
    }
}

TEST_F(Source, LoopPlaysUntilStoppedAndPlayRestarts) {
    auto clip = tone(0.1f);
    AudioSource& src = source();
    src.clip = clip.get();
    src.loop = true;
    src.play();
    // 20 frames are 0.4 s, four times the clip's length, so only looping can keep it playing.
    frames(20);
    EXPECT_TRUE(src.isPlaying());
    src.stop();
    EXPECT_FALSE(src.isPlaying());

    src.loop = false;
    src.play();
    frames(4);
    src.play();  // from the start again
    // play() replaces the running voice, unlike playOneShot, which adds one.
    EXPECT_EQ(AudioSystem::voicesOf(src).size(), 1u);
    frames(4);
    // 0.08 s before the restart and 0.08 s after it: without the restart the clip would have ended
    // at 0.1 s.
    EXPECT_TRUE(src.isPlaying());
}

TEST_F(Source, PlayOnAwakeAndDestroyStop) {
    auto clip = tone(1.0f);
    // source() awakens its entity before the component is added, so this test builds its own: clip
    // and playOnAwake must be set before awaken.
    Entity& e = engine.createEntity("Music");
    auto& src = e.addComponent<AudioSource>();
    src.clip = clip.get();
    src.playOnAwake = true;
    engine.awaken(e);
    EXPECT_TRUE(src.isPlaying());
    e.setActive(false);
    EXPECT_FALSE(src.isPlaying()) << "an inactive source is silent";
    frames(1);
    e.setActive(true);
    // Being made active again starts the sound anew, with no call to play().
    EXPECT_TRUE(src.isPlaying());
    engine.destroy(e);
    frames(1);
    EXPECT_FALSE(AudioSystem::playing(src)) << "no voice outlives its source";
}

TEST_F(Source, FieldsAreRegisteredForScenes) {
    write("sounds/synth.json", R"({"version": 1, "clips": {"Jump": {"length": 0.2}}})");
    Registry::get().add<AudioSource>("AudioSource");
    const ComponentType* t = Registry::get().find("AudioSource");
    ASSERT_TRUE(t);
    for (const char* f : {"clip", "playOnAwake", "loop", "mute", "volume"}) EXPECT_TRUE(t->field(f)) << f;
    AudioSource& src = source();
    ReadContext ctx;
    ctx.file = "test.json";
    // Reading turns the name into a loaded clip, and writing must give back the same name, so that
    // a scene survives loading and saving.
    t->field("clip")->read(src, json("synth:Jump"), ctx);
    ASSERT_TRUE(src.clip);
    EXPECT_FLOAT_EQ(src.clip->length(), 0.2f);
    EXPECT_EQ(t->field("clip")->write(src, WriteContext{}), json("synth:Jump"));
    // A missing sound must throw and not leave the field silently empty.
    EXPECT_THROW(t->field("clip")->read(src, json("sounds/none.wav"), ctx), std::exception);
}

}  // namespace
}  // namespace pz::test

namespace pz::test {
namespace {

TEST(AudioSilent, NoDeviceLogsOneLineAndKeepsTheTiming) {
    Log::setQuiet(true);
    Log::clear();
    const char* before = std::getenv("SDL_AUDIODRIVER");
    // Copied because setenv may make the pointer from getenv invalid. Afterwards before is used
    // only to tell whether the variable was set at all.
    std::string saved = before ? before : "";
    setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
    Engine engine;
    {
        // The driver is chosen when the system is constructed, so the variable has to be set by
        // now. The system is made without the headless flag, and the inner block ends its life
        // before the engine's.
        AudioSystem audio;
        engine.addSystem(&audio);
        EXPECT_FALSE(AudioSystem::deviceOpen());
        int lines = 0;
        for (auto& l : Log::lines()) lines += l.rfind("audio: no sound device", 0) == 0;
        EXPECT_EQ(lines, 1);
        SynthSpec desc;
        desc.length = 0.1f;
        auto clip = AudioClip::synth("tone", desc);
        Entity& e = engine.createEntity("Sound");
        auto& src = e.addComponent<AudioSource>();
        src.playOneShot(clip.get());
        // A channel of -1 marks a voice without a mixer channel. It is still counted down, so game
        // code that waits for a sound to end works without a device.
        EXPECT_EQ(AudioSystem::voicesOf(src).at(0).channel, -1);
        for (int i = 0; i < 4; ++i) engine.frame(0.02f);
        EXPECT_TRUE(src.isPlaying());
        engine.frame(0.02f);
        EXPECT_FALSE(src.isPlaying());
        // Removes the source at once, while the clip and the audio system it uses still exist;
        // both end with this block.
        engine.destroyImmediate(e);
        engine.removeSystem(&audio);
    }
    // Later tests in the same process read this variable too. If it was not set before, it is
    // removed, because an empty value is not the same as none.
    if (before)
        setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else
        unsetenv("SDL_AUDIODRIVER");
}

TEST(AudioDummy, HeadlessOpensTheDummyDevice) {
    Engine engine;
    AudioSystem audio(/*headless=*/true);
    // The device is open as soon as the constructor returns; the system need not be added to an
    // engine first.
    EXPECT_TRUE(AudioSystem::deviceOpen()) << "SDL's dummy driver needs no sound card";
}

}  // namespace
}  // namespace pz::test
