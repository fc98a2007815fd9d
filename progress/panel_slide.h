#pragma once
// Slides a panel in from above each time it opens, with a little overshoot, instead of
// letting it pop up. Sits on an entity that is always active (the panel itself would start
// only a frame after it opens and be seen in place for that frame). Real time: the level
// end stops the game's clock.
#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/math.h"
#include "platform/scene/registry.h"

class PanelSlide : public pz::Component {
  public:
    pz::EntityRef panel;
    /// Real seconds the panel waits out of view before it moves (a crash shows first).
    float gecikme = 0;
    /// Real seconds the slide takes.
    float sure = 0.4f;
    /// Start offset above the panel's place, in canvas units.
    float mesafe = 760;

    void onStart() override;
    void onLateFrame() override;

    /// 0 before the slide, 1 once the panel is in its place.
    float ilerleme() const;

    static void describe(pz::Describe<PanelSlide>& d) {
        d.field("panel", &PanelSlide::panel)
            .field("gecikme", &PanelSlide::gecikme)
            .field("sure", &PanelSlide::sure)
            .field("mesafe", &PanelSlide::mesafe);
    }

  private:
    bool acikti = false;
    float gecen = 0;
    pz::Vec2 yer;  // the panel's own place, as the scene sets it
    bool yerBelli = false;
};
