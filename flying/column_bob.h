#pragma once
// A column that rises and sinks slowly while it drifts across the view: later levels' new
// element. It drives the body the course gives each column, so its contact areas move with it,
// and starts its swing again each time the course puts the column back at the right edge.
// A stopped course (its columns' sideways speed 0) stops the swing as well.
#include "platform/engine/component.h"
#include "platform/scene/registry.h"

class ColumnBob : public pz::Component {
  public:
    /// Half the swing's height, world units.
    float genlik = 0.35f;
    /// Seconds of one whole swing, up and down.
    float periyot = 3.0f;

    void onPhysicsStep() override;

    static void describe(pz::Describe<ColumnBob>& d) {
        d.field("genlik", &ColumnBob::genlik).field("periyot", &ColumnBob::periyot);
    }

  private:
    float sonX_ = 0;
    float t_ = 0;
    bool ilk_ = true;
};
