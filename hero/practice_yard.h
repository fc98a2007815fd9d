#pragma once
// The practice yard: one hero per station, each with its own controller. The chosen station's
// hero is the one the input drives: the others' controllers, ground sensors and on-screen
// controls are off (the ground flag is shared by every sensor, so only one may be live).
// Choosing the cat's station brings a fresh cat, so a dead cat can start again. A touch screen
// starts on a station driven by on-screen controls.
#include <vector>

#include "platform/engine/component.h"
#include "platform/render/follow_camera.h"
#include "platform/scene/registry.h"

class PracticeYard : public pz::Component {
  public:
    /// The heroes, one per station, in station order.
    std::vector<pz::EntityRef> heroes;
    /// Each station's on-screen controls (empty where the keyboard drives it).
    std::vector<pz::EntityRef> controls;
    pz::Ref<pz::FollowCamera> camera;
    /// The station whose hero is a fresh copy of `catTemplate` each time it is chosen.
    int catStation = -1;
    pz::TemplateRef catTemplate;
    /// Where the fresh cat starts, world units.
    pz::Vec2 catStart;
    /// The chosen station, an index into `heroes`.
    int current = 0;
    /// The station a touch screen starts on (its controls are on the screen); -1: none.
    int touchStation = -1;

    void onStart() override;
    void onFrame() override;
    /// Makes station `index` (0-based) the driven one.
    void Choose(int index);

    static void describe(pz::Describe<PracticeYard>& d) {
        d.field("heroes", &PracticeYard::heroes)
            .field("controls", &PracticeYard::controls)
            .field("camera", &PracticeYard::camera)
            .field("catStation", &PracticeYard::catStation)
            .field("catTemplate", &PracticeYard::catTemplate)
            .field("catStart", &PracticeYard::catStart)
            .field("current", &PracticeYard::current)
            .field("touchStation", &PracticeYard::touchStation)
            .op("Choose", &PracticeYard::Choose);
    }

  private:
    // Until the player chooses, a first touch moves the yard to the touch station.
    bool waitingForTouch_ = false;
    void select(int index);
    bool touchStationValid() const;
    void freshCat();
};
