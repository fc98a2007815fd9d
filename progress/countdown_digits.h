#pragma once
// The start countdown as the player reads it: "Hazır ol!" for the first second, then a large
// 3, 2 and 1, each popping in big and settling, while the level stands frozen with the tap hint
// beneath; as time starts to run the go word shows alone for a moment, with a sound.
#include "platform/audio/audio_clip.h"
#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/scene/registry.h"
#include "platform/ui/text.h"
#include "progress/start_panels.h"

class CountdownDigits : public pz::Component {
  public:
    pz::Ref<DelayStartScript> sayac;
    /// The digits; "Hazır ol!" (`hazir`) stands in their place before the 3.
    pz::Ref<pz::Text> yazi;
    pz::Ref<pz::Text> hazir;
    /// The go word, outside the countdown display (which hides as time starts).
    pz::Ref<pz::Text> basla;
    /// The hint saying when to tap: it pulses while the count runs (none: no hint).
    pz::Ref<pz::Text> ipucu;
    const pz::AudioClip* baslaSesi = nullptr;
    /// The digits' font size at their largest, reference pixels.
    int boyut = 140;
    /// Real seconds the go word stays.
    static constexpr double kBaslaSure = 0.9;

    void onStart() override;
    void onFrame() override;

    static void describe(pz::Describe<CountdownDigits>& d) {
        pz::AudioClip::registerLoader();
        d.field("sayac", &CountdownDigits::sayac)
            .field("yazi", &CountdownDigits::yazi)
            .field("hazir", &CountdownDigits::hazir)
            .field("basla", &CountdownDigits::basla)
            .field("ipucu", &CountdownDigits::ipucu)
            .field("baslaSesi", &CountdownDigits::baslaSesi)
            .field("boyut", &CountdownDigits::boyut);
    }

  private:
    void nabiz(double now);
    bool sayiyor_ = false;
    int ipucuBoyut_ = 0;
    double baslaBitis_ = -1;
};
