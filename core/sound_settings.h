#pragma once
// The two sound switches ("sesDurum", "IcsesDurum": 0 on, 1 off): the mute components that
// apply them to a sound source on their own entity, and the settings panel that writes them.
#include <string>

#include "platform/audio/audio_source.h"
#include "platform/engine/component.h"
#include "platform/scene/registry.h"

/// Applies "sesDurum" once, before its first frame (and already on creation, so a source
/// that plays on awake is never heard against the switch).
class SesKontrol : public pz::Component {
  public:
    void onCreate() override { uygula(); }
    void onStart() override;
    /// Applies the switch now.
    void uygula();

  private:
    pz::AudioSource* sesKontrol = nullptr;
};

/// Applies "sesDurum" every frame, so the main menu's music follows the switch at once.
class SesKontrolAnaMenu : public pz::Component {
  public:
    void onFrame() override;

  private:
    pz::AudioSource* sesKontrol = nullptr;
};

/// Applies the in-game switch "IcsesDurum" once, before its first frame (and already on
/// creation: a one-shot copy starts playing in the frame it is made).
class SesKontrolicSes : public pz::Component {
  public:
    void onCreate() override { uygula(); }
    void onStart() override;
    /// Applies the switch now.
    void uygula();

  private:
    pz::AudioSource* sesKontrol = nullptr;
};

/// Applies both switches at once to every muting component of the scene (a key that changes
/// the switches mid-scene).
void sesAyarlariniUygula();

/// The settings panel: two pairs of on/off controls, bound to buttons with "acik" or "kapali".
class SesManager : public pz::Component {
  public:
    pz::EntityRef sesAcik;
    pz::EntityRef sesKapali;
    pz::EntityRef IcsesAcik;
    pz::EntityRef IcsesKapali;

    void sesDurum(std::string durum);
    void IcsesDurum(std::string Icdurum);
    void onFrame() override;

    static void describe(pz::Describe<SesManager>& d);
};
