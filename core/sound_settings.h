#pragma once
// The two sound switches ("sesDurum", "IcsesDurum": 0 on, 1 off): the mute components that
// apply them to a sound source on their own entity, and the settings panel that writes them.
#include <string>

#include "platform/audio/audio_source.h"
#include "platform/engine/component.h"
#include "platform/scene/registry.h"

/// Applies "sesDurum" once, before its first frame.
class SesKontrol : public pz::Component {
public:
    void onStart() override;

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

/// Applies the in-game switch "IcsesDurum" once, before its first frame.
class SesKontrolicSes : public pz::Component {
public:
    void onStart() override;

private:
    pz::AudioSource* sesKontrol = nullptr;
};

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
