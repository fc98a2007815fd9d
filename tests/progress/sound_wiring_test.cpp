// Every sound source of every shipped scene follows the player's sound switches: music the
// "sesDurum" switch, effects (the one-shot copies included) the in-game "IcsesDurum".
#include <gtest/gtest.h>

#include <string>

#include "core/audio_manager.h"
#include "core/save_keys.h"
#include "core/sound_settings.h"
#include "platform/audio/audio_source.h"
#include "tests/progress/shipped_scenes.h"
#include "tests/support/harness.h"

using namespace pz;
using namespace pz::test;

namespace {

TEST(SoundWiring, EverySourceOfEveryShippedSceneHasItsSwitch) {
    Harness h;
    for (const std::string& name : shippedScenes()) {
        SCOPED_TRACE(name);
        h.loadScene(name);
        h.frames(1);
        // The one-shot template too: one copy played through the scene's AudioManager.
        if (AudioManager* am = AudioManager::main.get()) AudioManager::PlaySound(am->Button, 1);
        for (AudioSource* s : h.engine().findAll<AudioSource>()) {
            Entity& e = s->entity();
            bool music = s->loop;
            bool wired = music ? (e.getComponent<SesKontrol>() || e.getComponent<SesKontrolAnaMenu>())
                               : e.getComponent<SesKontrolicSes>() != nullptr;
            EXPECT_TRUE(wired) << "scene \"" << name << "\": the " << (music ? "music" : "effect") << " source on \""
                               << e.path() << "\" mutes with nothing; give its entity "
                               << (music ? "SesKontrolAnaMenu (or SesKontrol)" : "SesKontrolicSes");
        }
    }
}

TEST(SoundWiring, EffectsAreSilentFromTheirFirstFrameWhenGameSoundsAreOff) {
    Harness h;
    keys::IcsesDurum.set(1);
    h.loadScene("1");
    h.frames(1);
    ASSERT_NE(AudioManager::main.get(), nullptr);
    Entity* copy = AudioManager::PlaySound(AudioManager::main->Jump, 1);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getComponent<AudioSource>()->effectiveVolume(), 0.f);

    keys::IcsesDurum.set(0);
    copy = AudioManager::PlaySound(AudioManager::main->Jump, 1);
    EXPECT_GT(copy->getComponent<AudioSource>()->effectiveVolume(), 0.f);
}

}  // namespace
