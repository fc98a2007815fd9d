#pragma once
// What a crash looks like: a white flash over the level, a short shake of the level's camera
// and the hero tumbling down tinted red, all before the game-over panel slides in. Sits on
// the hero; the hero starts it at the moment of the crash. Runs on scaled time, so a pause
// holds it where it is.
#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/math.h"
#include "platform/scene/registry.h"

class CrashFeedback : public pz::Component {
  public:
    /// A full-screen Image over the level, hidden until a crash.
    pz::EntityRef flas;
    /// The camera that shakes.
    pz::EntityRef kamera;
    /// How long the flash fades, seconds.
    float flasSure = 0.35f;
    /// The flash's opacity at its start, 0–1.
    float flasAlfa = 0.8f;
    /// How long the camera shakes, seconds.
    float sarsintiSure = 0.4f;
    /// Largest shake offset, in world units.
    float sarsintiGucu = 0.14f;
    /// The tumble, degrees per second (clockwise).
    float donusHizi = 540;
    pz::Color olumRengi{1, 0.45f, 0.45f, 1};

    /// Starts the effect (once: a second call while it runs is ignored).
    void baslat();
    bool basladi() const { return gecen >= 0; }

    void onLateFrame() override;

    static void describe(pz::Describe<CrashFeedback>& d);

  private:
    float gecen = -1;  // seconds since the crash; below 0: none yet
    pz::Vec2 kameraYeri;
};
