#pragma once
// The scene's sound effects: named clip slots, each played as a short-lived one-shot entity
// copied from `soundTemplate`, so any number of sounds overlap. Plus the tiny death-clip pair
// `GameAssets` / `SoundManager`.
#include "platform/audio/audio_clip.h"
#include "platform/engine/component.h"
#include "platform/scene/registry.h"

class AudioManager : public pz::Component {
  public:
    /// The instance of the current scene; the one created last wins.
    static pz::Ref<AudioManager> main;

    pz::TemplateRef soundTemplate;
    const pz::AudioClip* Jump = nullptr;
    const pz::AudioClip* BoxVurmaSes = nullptr;
    const pz::AudioClip* altinSes = nullptr;
    const pz::AudioClip* fruitSes = nullptr;
    const pz::AudioClip* LevelSonu = nullptr;
    const pz::AudioClip* Button = nullptr;
    const pz::AudioClip* Olme = nullptr;
    const pz::AudioClip* KapiAcma = nullptr;
    const pz::AudioClip* KalkanAlma = nullptr;
    const pz::AudioClip* KursunAlma = nullptr;
    const pz::AudioClip* KursunAtma = nullptr;
    const pz::AudioClip* KursunPatlama = nullptr;
    const pz::AudioClip* RekatAlma = nullptr;
    const pz::AudioClip* CanAzalma = nullptr;
    const pz::AudioClip* Bismillah = nullptr;
    const pz::AudioClip* OrucFriut = nullptr;

    void onCreate() override;

    /// Plays `clip` on a fresh copy of main's sound template at `volume` (0–1) and destroys
    /// the copy after the clip's length. Returns the copy (nullptr when nothing could play).
    static pz::Entity* PlaySound(const pz::AudioClip* clip, float volume);

    static void describe(pz::Describe<AudioManager>& d);
};

/// Holds the death clip for `SoundManager`.
class GameAssets : public pz::Component {
  public:
    static pz::Ref<GameAssets> i;
    const pz::AudioClip* Olme = nullptr;

    void onCreate() override;
    static void describe(pz::Describe<GameAssets>& d);
};

struct SoundManager {
    /// Plays GameAssets.i's death clip once on a new entity "Sound" at volume 0.3.
    static void PlaySound();
};
