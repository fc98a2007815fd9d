#pragma once
// The hero's bullets, the walls that stop them, and the launcher of the flying enemy's bullet.
#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/scene/registry.h"

/// Flies straight along its own x axis: right when `direction` is set, else left.
class NinjaKursunMove : public pz::Component {
  public:
    bool direction = true;
    /// Flight speed, units per second.
    float speed = 2;

    void onFrame() override;
    static void describe(pz::Describe<NinjaKursunMove>& d) {
        d.field("direction", &NinjaKursunMove::direction).field("speed", &NinjaKursunMove::speed);
    }
};

/// On walls and solid level pieces: a hero bullet ("ninjaKursun") that touches it is removed.
class NinjaKursunDuvarGecmeme : public pz::Component {
  public:
    void onTriggerBegin(pz::Collider2D& other) override;
    static void describe(pz::Describe<NinjaKursunDuvarGecmeme>& d) {}
};

/// What the flying enemy (tagged "dusmanHava") offers its bullets: the direction from it toward
/// the hero. The flying enemy's component implements it.
class DusmanYonu {
  public:
    virtual ~DusmanYonu() = default;
    virtual pz::Vec2 getYon() = 0;
};

/// On the flying enemy's bullet: one push toward the hero before its first frame.
class kursunKontrol : public pz::Component {
  public:
    void onStart() override;
    static void describe(pz::Describe<kursunKontrol>& d) {}

  private:
    DusmanYonu* DusmanHv = nullptr;
    pz::Ref<pz::Rigidbody2D> fizik;
};
