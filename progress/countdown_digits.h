#pragma once
// The start countdown as the player reads it: a large 3, 2, 1 and then the go word, each
// number popping in big and settling, while the level stands frozen.
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/scene/registry.h"
#include "platform/ui/text.h"
#include "progress/start_panels.h"

class GeriSayimYazisi : public pz::Component {
  public:
    pz::Ref<DelayStartScript> sayac;
    pz::Ref<pz::Text> yazi;
    /// Shown for the last second.
    std::string basla;
    int boyut = 140;

    void onFrame() override;

    static void describe(pz::Describe<GeriSayimYazisi>& d) {
        d.field("sayac", &GeriSayimYazisi::sayac)
            .field("yazi", &GeriSayimYazisi::yazi)
            .field("basla", &GeriSayimYazisi::basla)
            .field("boyut", &GeriSayimYazisi::boyut);
    }
};
