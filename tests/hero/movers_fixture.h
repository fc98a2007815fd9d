#pragma once
// The movers' tests' fixture: a yard hero on a code-built floor, with input given in the frame.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <utility>

#include "hero/axis_movers.h"
#include "hero/keyboard_movers.h"
#include "hero/level_hazards.h"
#include "hero/touch_movers.h"
#include "platform/anim/animator.h"
#include "platform/engine/engine.h"
#include "platform/engine/layers.h"
#include "platform/engine/log.h"
#include "platform/engine/time.h"
#include "platform/input/input.h"
#include "platform/input/virtual_input.h"
#include "platform/physics/box_collider2d.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/scene/loader.h"
#include "platform/ui/on_screen_joystick.h"
#include "tests/support/harness.h"

namespace movers_test {

using namespace pz;

/// Input given inside a frame, after the input system's poll, as a key or finger would: a
/// press between frames would lose its "went down this frame".
struct InFrame : System {
    std::function<void()> input;
    void beginFrame() override {
        if (auto f = std::exchange(input, nullptr)) f();
    }
};

struct Movers : ::testing::Test {
    std::unique_ptr<test::Harness> hp;
    InFrame inFrame;
    Entity* hero = nullptr;

    Movers() { fresh(); }
    ~Movers() override { close(); }
    test::Harness& H() { return *hp; }
    /// A new world, for the next case of a table.
    void fresh() {
        close();
        hp = std::make_unique<test::Harness>();
        hp->engine().addSystem(&inFrame);
    }
    void close() {
        if (!hp) return;
        hp->engine().removeSystem(&inFrame);
        hp.reset();
        hero = nullptr;
        rb = nullptr;
        Input::reset();
        VirtualInput::reset();
    }
    /// One frame with `f` run as that frame's input.
    void frameWith(std::function<void()> f) {
        inFrame.input = std::move(f);
        H().frames(1);
    }
    Rigidbody2D* rb = nullptr;

    Entity& box(const std::string& name, Vec2 at, Vec2 size, bool trigger = false) {
        Entity& e = H().engine().createEntity(name);
        if (!trigger) {
            e.tag = "Ground";
            e.layer = Layers::index("Ground");
        }
        e.transform.setPosition(at);
        auto& b = e.addComponent<BoxCollider2D>();
        b.size = size;
        b.isTrigger = trigger;
        H().engine().awaken(e);
        return e;
    }
    /// A floor along y = 0 and the template's hero standing on it at x, settled.
    template <class C>
    C& spawn(const char* tmpl, float x = 0) {
        box("Zemin", {0, -0.5f}, {60, 1});
        hero = &instantiate(Templates::get(tmpl), {x, 0.45f});
        rb = hero->getComponent<Rigidbody2D>();
        H().seconds(0.5f);
        return *hero->getComponent<C>();
    }
    Vec2 pos() const { return hero->transform.position(); }
    Vec2 vel() const { return rb->velocity(); }
    bool flag(const char* name) const { return hero->getComponent<Animator>()->GetBool(name); }
    void liftTo(float y, float vy = 0) {
        rb->moveTo({pos().x, y});
        rb->setVelocity({0, vy});
    }
    /// Frames until `done` holds, at most `maxSeconds`; false when it never did.
    bool until(const std::function<bool()>& done, float maxSeconds = 3) {
        for (int i = 0; i < int(maxSeconds * 60); ++i) {
            if (done()) return true;
            H().frames(1);
        }
        return done();
    }
    void tapSpace() {
        frameWith([] { Input::pressKey("space"); });
        Input::releaseKey("space");
    }
};

}  // namespace movers_test
