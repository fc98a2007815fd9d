// Drawing between physics states: what the draw sees of moving bodies, and that the
// simulation never sees it.
#include "tests/platform/physics/physics_fixture.h"

namespace pz::test {
namespace {

/// Notes where the watched entity stands while the frame is drawn.
struct DrawProbe : System {
    Entity* watched = nullptr;
    std::vector<Vec2> seen;
    std::vector<float> turns;
    void draw() override {
        seen.push_back(watched->transform.position());
        turns.push_back(watched->transform.rotation());
    }
};

class Interpolation : public PhysicsScene {
  protected:
    void SetUp() override {
        world.setGravity({0, 0});
        engine.addSystem(&probe);
    }
    void TearDown() override { engine.removeSystem(&probe); }  // the probe goes before the engine
    Entity& mover(Vec2 at, Vec2 velocity) {
        Entity& e = dynamicBox("M", at);
        rb(e).setVelocity(velocity);
        probe.watched = &e;
        return e;
    }
    DrawProbe probe;
};

TEST_F(Interpolation, AMovingBodyIsDrawnBetweenItsLastTwoStatesAndLeftWhereThePhysicsPutIt) {
    Entity& e = mover({0, 0}, {10, 0});  // 0.2 units a step
    engine.frame(0.02f);                 // one step, nothing left over: drawn at the older state
    float afterStep = e.transform.position().x;
    EXPECT_NEAR(afterStep, 0.2f, 1e-4f);
    EXPECT_FLOAT_EQ(probe.seen.back().x, 0);

    // Frames between steps: the drawn place moves on with the time gathered toward the next
    // step, while the entity itself stays at the physics state.
    struct {
        float dt, drawnX;
    } cases[] = {{0.005f, 0.05f}, {0.005f, 0.10f}, {0.005f, 0.15f}};
    for (auto& c : cases) {
        engine.frame(c.dt);
        EXPECT_NEAR(probe.seen.back().x, c.drawnX, 1e-4f);
        EXPECT_EQ(e.transform.position().x, afterStep) << "the draw's place leaked into the simulation";
        EXPECT_EQ(e.transform.position().x, rb(e).position().x);
    }
}

TEST_F(Interpolation, ATeleportIsDrawnWhereItLandsAndAPausedWorldStandsStill) {
    Entity& e = mover({0, 0}, {10, 0});
    engine.frame(0.02f);
    struct Teleport : Component {
        bool armed = false;
        void onFrame() override {
            if (armed) transform().setPosition({50, 3});
            armed = false;
        }
    };
    auto& t = e.addComponent<Teleport>();
    engine.frame(0.005f);  // starts the component
    t.armed = true;
    engine.frame(0.005f);  // no step: moved by the game after the last one
    EXPECT_EQ(probe.seen.back(), Vec2(50, 3));

    Time::timeScale = 0;
    engine.frame(0.02f);
    Vec2 frozen = probe.seen.back();
    engine.frame(0.02f);
    EXPECT_EQ(probe.seen.back(), frozen);
    Time::timeScale = 1;
}

TEST_F(Interpolation, ATurningBodyIsDrawnPartWayThroughItsTurn) {
    Entity& e = mover({0, 0}, {0, 0});
    e.transform.localRotation = 170;
    rb(e).angularDrag = 0;
    engine.frame(0.02f);
    rb(e).setAngularVelocity(500);  // 10 degrees a step
    engine.frame(0.02f);
    engine.frame(0.01f);  // half a step gathered
    EXPECT_NEAR(e.transform.rotation(), 180, 0.01f);
    EXPECT_NEAR(probe.turns.back(), 175, 0.01f);
}

TEST_F(Interpolation, RunsWithAndWithoutItStepTheSame) {
    std::vector<Vec2> runs[2];
    for (int on = 0; on < 2; ++on) {
        Engine eng;
        PhysicsWorld w{eng};
        w.setInterpolation(on == 1);
        Entity& e = eng.createEntity("B");
        e.addComponent<Rigidbody2D>().setVelocity({3, 7});
        e.addComponent<BoxCollider2D>();
        for (int i = 0; i < 50; ++i) {
            eng.frame(1.f / 60);
            runs[on].push_back(e.transform.position());
        }
    }
    EXPECT_EQ(runs[0], runs[1]);
}

}  // namespace
}  // namespace pz::test
