// Sound effects as one-shot entities, the mute components and the settings panel.
#include <gtest/gtest.h>

#include "core/audio_manager.h"
#include "core/save_keys.h"
#include "core/sound_settings.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/scene/loader.h"
#include "platform/scene/registry.h"
#include "tests/support/harness.h"

using pz::test::Harness;

namespace {

class SoundTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { pz::AudioClip::registerLoader(); }

    const pz::AudioClip* clip(const char* name) { return pz::Assets::get<pz::AudioClip>(std::string("synth:") + name); }

    AudioManager& audioManager() {
        pz::Entity& e = h.engine().createEntity("AudioManager");
        auto& m = e.addComponent<AudioManager>();
        m.soundTemplate = {"SoundOneShot", &pz::Templates::get("SoundOneShot")};
        m.Jump = clip("Jump");
        m.Olme = clip("Olme");
        h.engine().awaken(e);
        return m;
    }

    pz::AudioSource& music(const char* name) {
        pz::Entity& e = h.engine().createEntity(name);
        auto& src = e.addComponent<pz::AudioSource>();
        src.clip = clip("Muzik");
        src.loop = true;
        src.playOnAwake = true;
        return src;
    }

    Harness h;
};

TEST_F(SoundTest, TwoSoundsInOneFrameEachVanishAfterTheirClip) {
    AudioManager& m = audioManager();
    EXPECT_EQ(AudioManager::main.get(), &m);
    h.frames(1);

    pz::EntityRef jump = AudioManager::PlaySound(m.Jump, 1);
    pz::EntityRef death = AudioManager::PlaySound(m.Olme, 0.5f);
    ASSERT_TRUE(jump.alive());
    ASSERT_TRUE(death.alive());
    EXPECT_FALSE(jump == death);
    auto* js = jump->getComponent<pz::AudioSource>();
    auto* ds = death->getComponent<pz::AudioSource>();
    EXPECT_EQ(js->clip, m.Jump);
    EXPECT_EQ(ds->clip, m.Olme);
    EXPECT_FLOAT_EQ(ds->volume, 0.5f);
    EXPECT_TRUE(js->isPlaying());
    EXPECT_TRUE(ds->isPlaying());

    h.seconds(m.Jump->length() + 0.05f);  // Jump is the shorter clip
    EXPECT_FALSE(jump.alive());
    EXPECT_TRUE(death.alive());
    EXPECT_TRUE(death->getComponent<pz::AudioSource>()->isPlaying());
    h.seconds(m.Olme->length() - m.Jump->length());
    EXPECT_FALSE(death.alive());
}

TEST_F(SoundTest, PlaySoundWithoutAManagerOrClipIsSkipped) {
    EXPECT_EQ(AudioManager::PlaySound(clip("Jump"), 1), nullptr);
    EXPECT_TRUE(h.logged("no AudioManager"));
    AudioManager& m = audioManager();
    EXPECT_EQ(AudioManager::PlaySound(m.KapiAcma, 1), nullptr);  // slot left empty in the scene
    size_t n = h.engine().entityCount();
    h.frames(2);
    EXPECT_EQ(h.engine().entityCount(), n);
}

TEST_F(SoundTest, LastCreatedManagerWins) {
    AudioManager& a = audioManager();
    AudioManager& b = audioManager();
    EXPECT_NE(&a, &b);
    EXPECT_EQ(AudioManager::main.get(), &b);
}

TEST_F(SoundTest, SoundManagerPlaysTheDeathClipOnANewEntity) {
    pz::Entity& e = h.engine().createEntity("Assets");
    auto& g = e.addComponent<GameAssets>();
    g.Olme = clip("Olme");
    h.engine().awaken(e);
    SoundManager::PlaySound();
    pz::Entity* s = h.engine().find("Sound");
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->getComponent<pz::AudioSource>()->isPlaying());
}

TEST_F(SoundTest, MenuMusicFollowsTheSwitchAtOnceLevelSoundsOnlyAtStart) {
    pz::AudioSource& menu = music("MenuMusic");
    menu.entity().addComponent<SesKontrolAnaMenu>();
    pz::AudioSource& level = music("LevelMusic");
    level.entity().addComponent<SesKontrol>();
    h.engine().awaken(menu.entity());
    h.engine().awaken(level.entity());
    h.frames(2);
    EXPECT_FALSE(menu.mute);
    EXPECT_FALSE(level.mute);

    pz::Entity& panel = h.engine().createEntity("Panel");
    auto& ses = panel.addComponent<SesManager>();
    h.engine().awaken(panel);
    ses.sesDurum("kapali");
    EXPECT_EQ(keys::SesDurum.get(), 1);
    h.frames(1);
    EXPECT_TRUE(menu.mute);
    EXPECT_EQ(menu.effectiveVolume(), 0);
    EXPECT_FALSE(level.mute);
    EXPECT_TRUE(level.isPlaying());

    // A source that starts after the switch starts muted.
    pz::AudioSource& later = music("Later");
    later.entity().addComponent<SesKontrol>();
    h.engine().awaken(later.entity());
    h.frames(1);
    EXPECT_TRUE(later.mute);
}

TEST_F(SoundTest, InGameSwitchMutesOnlyItsOwnSources) {
    keys::IcsesDurum.set(1);
    pz::AudioSource& ic = music("Effects");
    ic.entity().addComponent<SesKontrolicSes>();
    pz::AudioSource& main = music("Music");
    main.entity().addComponent<SesKontrol>();
    h.engine().awaken(ic.entity());
    h.engine().awaken(main.entity());
    h.frames(1);
    EXPECT_TRUE(ic.mute);
    EXPECT_FALSE(main.mute);
}

class SesManagerTest : public SoundTest {
  protected:
    SesManager& panel() {
        pz::Entity& p = h.engine().createEntity("Panel");
        auto& m = p.addComponent<SesManager>();
        m.sesAcik = &h.engine().createEntity("SesAcik", &p);
        m.sesKapali = &h.engine().createEntity("SesKapali", &p);
        m.IcsesAcik = &h.engine().createEntity("IcsesAcik", &p);
        m.IcsesKapali = &h.engine().createEntity("IcsesKapali", &p);
        h.engine().awaken(p);
        return m;
    }
};

TEST_F(SesManagerTest, FreshStoreShowsTheTurnOffControls) {
    SesManager& m = panel();
    h.frames(1);
    EXPECT_FALSE(m.sesAcik->activeSelf());
    EXPECT_TRUE(m.sesKapali->activeSelf());
    EXPECT_FALSE(m.IcsesAcik->activeSelf());
    EXPECT_TRUE(m.IcsesKapali->activeSelf());
}

TEST_F(SesManagerTest, ButtonTexts) {
    struct Case {
        const char* text;
        int before, after;
        bool acikShown, kapaliShown;  // right after the call, before the frame's own update
    };
    const Case cases[] = {
        {"acik", 1, 0, false, true},
        {"kapali", 0, 1, true, false},
        {"Kapali", 0, 0, true, true},  // unknown texts change nothing
        {"", 1, 1, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        SesManager& m = panel();
        for (auto* e : {&m.sesAcik, &m.sesKapali, &m.IcsesAcik, &m.IcsesKapali}) (*e)->setActive(true);
        keys::SesDurum.set(c.before);
        keys::IcsesDurum.set(c.before);
        m.sesDurum(c.text);
        EXPECT_EQ(keys::SesDurum.get(), c.after);
        EXPECT_EQ(m.sesAcik->activeSelf(), c.acikShown);
        EXPECT_EQ(m.sesKapali->activeSelf(), c.kapaliShown);
        m.IcsesDurum(c.text);
        EXPECT_EQ(keys::IcsesDurum.get(), c.after);
        EXPECT_EQ(m.IcsesAcik->activeSelf(), c.acikShown);
        EXPECT_EQ(m.IcsesKapali->activeSelf(), c.kapaliShown);
        h.engine().destroyImmediate(m.entity());
    }
}

TEST_F(SesManagerTest, EveryFrameFollowsTheStore) {
    SesManager& m = panel();
    keys::SesDurum.set(1);
    keys::IcsesDurum.set(7);  // only 1 means off
    h.frames(1);
    EXPECT_TRUE(m.sesAcik->activeSelf());
    EXPECT_FALSE(m.sesKapali->activeSelf());
    EXPECT_FALSE(m.IcsesAcik->activeSelf());
    EXPECT_TRUE(m.IcsesKapali->activeSelf());
}

}  // namespace
