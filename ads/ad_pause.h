#pragma once
// A level stands still while a full-screen ad covers it, as a phone pauses the app under one:
// the hero, the course, physics and the level's scaled calls and routines wait, and go on
// where they were once the ad has closed. The ad managers' own timers run in real time and
// keep going. On the level canvas.
#include "platform/engine/component.h"
#include "platform/scene/registry.h"

class AdPause : public pz::Component {
  public:
    void onFrame() override;
    void onDestroy() override;

    /// An ad holds the level now.
    bool tutuyor() const { return tutuyor_; }

    static void describe(pz::Describe<AdPause>&) {}

  private:
    bool tutuyor_ = false;
    float oncekiOlcek_ = 1;
};
