#pragma once
// The stars of the flying level-end panel: sits on the panel (hidden until the finish) and
// shows as many of its star icons as the run earned, by the hero's fruit count in the run
// (1, 2, or 3 and more fruits: one, two or three stars, as the level's progress value).
#include <vector>

#include "platform/engine/component.h"
#include "platform/scene/registry.h"

class Ninja;

class StarDisplay : public pz::Component {
  public:
    pz::Ref<Ninja> ninja;
    /// Earned-star icons, first to third; hidden in the scene.
    std::vector<pz::EntityRef> yildizlar;

    void onFrame() override;

    static void describe(pz::Describe<StarDisplay>& d);
};
