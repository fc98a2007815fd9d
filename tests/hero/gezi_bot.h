#pragma once
// A player for GEZI's first areas that looks at the hero and presses keys as a person would:
// walks right, jumps the step, double-jumps the gap, the spikes and the walls, swims the pool,
// fires once at the low wall and walks on past the second checkpoint. In drowning mode it
// walks into the pool and lets the hero sink. Used to record the scripts the tests replay
// (tests/hero/data); the tests themselves replay the recordings, not the bot.
#include <cmath>
#include <string>
#include <vector>

#include "hero/level_hazards.h"
#include "hero/platform_hero.h"
#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/input/virtual_input.h"
#include "platform/physics/rigidbody2d.h"

namespace herotest {

class GeziBot : public pz::System {
  public:
    bool drown = false;
    bool done = false;

    void beginFrame() override {
        for (const std::string& k : release_) pz::Input::releaseKey(k);
        release_.clear();
        pz::Entity* hero = pz::Engine::get().findPath("Ninja");
        auto* rb = hero ? hero->getComponent<pz::Rigidbody2D>() : nullptr;
        if (!rb || done) return axis(0);
        pz::Vec2 p = hero->transform.position(), v = rb->velocity();
        if (p.x < lastX_ - 1) reset();  // back at a checkpoint after a death
        lastX_ = p.x;
        bool ground = CheckGround::isGrounded && std::fabs(v.y) < 0.01f;

        if (!drown && p.x >= 53.5f) {
            done = true;
            return axis(0);
        }
        // Fire once at the low wall, standing.
        if (!drown && !fired_ && p.x >= 31.6f) {
            axis(0);
            if (std::fabs(v.x) < 0.01f && ground) {
                if (waitFrames_ == 0) tap("left ctrl");
                if (++waitFrames_ > 50) fired_ = true;
            }
            return;
        }
        axis(1);
        bool inPool = p.x > 22.2f && p.x < 29.6f && p.y < 3.6f;
        if (inPool) {
            if (drown) return;
            float want = p.x > 28.2f ? 3.8f : 2.2f;  // keep afloat; climb out at the far bank
            if (p.y < want && v.y <= 0.6f) tap("w");
            return;
        }
        // Jump where the map asks for it; double-jump near the top of the jump.
        for (auto& j : jumps_) {
            if (j.used || p.x < j.x || p.x > j.x + 0.6f) continue;
            if (ground) {
                tap("space");
                j.used = true;
                pendingDouble_ = j.twice;
            }
        }
        if (pendingDouble_ && !ground && v.y < 0.4f) {
            tap("space");
            pendingDouble_ = false;
        }
        // Blocked by something solid (an enemy on its round): over it.
        blocked_ = ground && v.x < 0.2f ? blocked_ + 1 : 0;
        if (blocked_ > 3) {
            tap("space");
            pendingDouble_ = true;
            blocked_ = 0;
        }
    }

  private:
    struct JumpAt {
        float x;
        bool twice;
        bool used = false;
    };
    void reset() {
        for (auto& j : jumps_) j.used = false;
        pendingDouble_ = false;
    }
    void axis(float a) { pz::VirtualInput::setAxis("Horizontal", a); }
    void tap(const std::string& k) {
        pz::Input::pressKey(k);
        release_.push_back(k);
    }
    // The step, the gap and the spikes; walls and enemies are met by walking into them.
    std::vector<JumpAt> jumps_{{5.0f, false}, {10.6f, true}, {13.6f, true}};
    std::vector<std::string> release_;
    bool fired_ = false, pendingDouble_ = false;
    int waitFrames_ = 0, blocked_ = 0;
    float lastX_ = 0;
};

}  // namespace herotest
