// Cost of one physics step with 200 dynamic boxes piled on a ground (contacts, sleeping off),
// and of a ray cast against that scene. A frame at 60 fps runs at most one step, so a step
// well under 1 ms leaves the frame to the game.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/engine/engine.h"
#include "platform/physics/box_collider2d.h"
#include "platform/physics/physics2d.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody2d.h"

namespace {

struct Pile {
    pz::Engine engine;
    pz::PhysicsWorld world{engine};
    explicit Pile(int bodies) {
        pz::Entity& ground = engine.createEntity("Ground");
        ground.transform.localPosition = {0, -5};
        ground.addComponent<pz::BoxCollider2D>().size = {200, 1};
        for (int i = 0; i < bodies; ++i) {
            pz::Entity& b = engine.createEntity("Body" + std::to_string(i));
            b.transform.localPosition = {float(i % 20) * 1.2f - 12, float(i / 20) * 1.2f};
            b.addComponent<pz::Rigidbody2D>();
            b.addComponent<pz::BoxCollider2D>();
        }
        engine.frame(0.02f);
    }
};

void BM_Step200Bodies(benchmark::State& state) {
    Pile pile(200);
    for (auto _ : state) {
        // Keep them awake and moving: a pile at rest would only measure sleeping bodies.
        for (auto* rb : pile.engine.findAll<pz::Rigidbody2D>()) rb->wakeUp();
        pile.engine.physicsSteps(1);
    }
}
BENCHMARK(BM_Step200Bodies)->Unit(benchmark::kMicrosecond);

void BM_Raycast(benchmark::State& state) {
    Pile pile(200);
    pile.engine.physicsSteps(50);
    for (auto _ : state) {
        auto hit = pz::Physics2D::raycast({0, 20}, {0, -1}, 100);
        benchmark::DoNotOptimize(hit.collider);
    }
}
BENCHMARK(BM_Raycast)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
