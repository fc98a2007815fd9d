#pragma once
// A simple flying-level player: it flaps to stay in the middle of the next gap and steers
// toward diamonds it can reach before the next column. Added as a system after the input
// poll, it presses Space as a player would.
#include <algorithm>
#include <cmath>
#include <limits>

#include "flying/oyun_kontrol.h"
#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/physics/rigidbody2d.h"

namespace flytest {

constexpr float kColumnHalf = 0.45f;  // half the obstacle's contact width
constexpr float kHeroHalf = 0.25f;
constexpr float kClimb = 3.0f;  // units/s the bot can count on, up or down

/// Decides before every frame's updates (after the input poll) whether to flap.
class FlapBot : public pz::System {
  public:
    bool flapping = true;

    void beginFrame() override {
        pz::Entity* hero = pz::Engine::get().findWithTag("Player");
        pz::Entity* gc = pz::Engine::get().findWithTag("GameController");
        if (!hero || !gc || !flapping) return;
        auto* rb = hero->getComponent<pz::Rigidbody2D>();
        auto* ok = gc->getComponent<OyunKontrol>();
        if (!rb || !ok) return;
        pz::Vec2 p = hero->transform.position();
        float vy = rb->velocity().y;
        float target = targetHeight(*ok, p);
        // A flap rises about 0.68 from where it starts, so flapping 0.34 under the target keeps
        // the hero swinging around it; far below, flap again before the climb runs out.
        if ((p.y < target - 0.34f && vy < 0) || (p.y < target - 1.0f && vy < 2.5f)) pz::Input::tapKey("space");
    }

  private:
    static float targetHeight(const OyunKontrol& ok, pz::Vec2 hero) {
        float speed = std::max(0.5f, -ok.arkaPlanHiz);
        // The next column not yet passed (or the one the hero is in).
        float colX = std::numeric_limits<float>::max(), colY = 0;
        for (auto& e : ok.engeller) {
            if (!e.alive()) continue;
            pz::Vec2 c = e->transform.position();
            if (c.x + kColumnHalf + kHeroHalf > hero.x && c.x < colX) {
                colX = c.x;
                colY = c.y;
            }
        }
        bool column = colX < 100;
        float colLeft = colX - kColumnHalf - kHeroHalf;
        if (column && colLeft < hero.x + 0.2f) return colY;  // inside or at it: hold the gap
        // A diamond before that column, reachable and leaving time to get back to the gap.
        float best = std::numeric_limits<float>::max();
        float fruitY = 0;
        for (auto& e : ok.elmaslar) {
            if (!e.alive()) continue;
            pz::Vec2 f = e->transform.position();
            if (f.x < hero.x - 0.1f || f.x > 6) continue;
            float toFruit = (f.x - hero.x) / speed;
            if (std::abs(f.y - hero.y) / kClimb > toFruit + 0.2f) continue;
            if (column && f.x > colLeft) continue;
            if (column && std::abs(colY - f.y) / kClimb > (colLeft - f.x) / speed - 0.15f) continue;
            if (f.x < best) {
                best = f.x;
                fruitY = f.y;
            }
        }
        if (best < 100) return fruitY;
        return column ? colY : 0;
    }
};

}  // namespace flytest
