#include "flying/column_bob.h"

#include <cmath>

#include "platform/engine/time.h"
#include "platform/physics/rigidbody2d.h"

void ColumnBob::onPhysicsStep() {
    auto* rb = getComponent<pz::Rigidbody2D>();
    if (!rb || periyot <= 0) return;
    pz::Vec2 v = rb->velocity();
    float x = rb->position().x;
    // Put back at the right edge (or placed for the first time): a new swing from its middle.
    if (ilk_ || x > sonX_ + 1) t_ = 0;
    ilk_ = false;
    sonX_ = x;
    if (v.x == 0) {
        if (v.y != 0) rb->setVelocity({0, 0});
        return;
    }
    // y = placed height + genlik × sin(ωt): the speed that follows it over this step.
    float w = 2 * 3.14159265f / periyot;
    float dt = pz::Time::fixedDeltaTime;
    float vy = genlik * (std::sin(w * (t_ + dt)) - std::sin(w * t_)) / dt;
    t_ += dt;
    rb->setVelocity({v.x, vy});
}
