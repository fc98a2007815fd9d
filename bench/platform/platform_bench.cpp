// The platform level: GEZI's map load, and a frame among its enemies with bullets in flight:
// logic and physics alone, then with the software draw at 1280×720 (headless, offscreen).
// Targets: map load under 20 ms; a frame under 1 ms of logic and physics, under 4 ms drawn.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>

#include "app/runtime.h"
#include "hero/player_repawn.h"
#include "platform/engine/log.h"
#include "platform/input/virtual_input.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/render/renderer.h"
#include "platform/scene/loader.h"
#include "platform/tilemap/map_builder.h"

namespace {

using namespace pz;

std::unique_ptr<Runtime> gezi() {
    static int n = 0;
    RuntimeOptions o;
    o.headless = true;
    o.assetsDir = PZ_ASSETS_DIR;
    o.storePath =
        (std::filesystem::temp_directory_path() / ("pz-bench-platform-" + std::to_string(n++) + ".db")).string();
    o.quietLog = true;
    std::filesystem::remove(o.storePath);
    auto rt = std::make_unique<Runtime>(o);
    rt->scenes.loadNow("GEZI");
    return rt;
}

// Arg 1: cold, as at the first visit (images decoded, chunks built); 0: a reload after a death.
void BM_GeziMapLoad(benchmark::State& state) {
    auto rt = gezi();
    for (auto _ : state) {
        if (state.range(0)) {
            state.PauseTiming();
            clearTiledMapCache();
            state.ResumeTiming();
        }
        ReadContext ctx;
        ctx.file = "bench";
        Entity& map = buildTiledMap("levels/GEZI.tmj", ctx);
        ctx.resolveAll();
        state.PauseTiming();
        rt->engine.destroyImmediate(map);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_GeziMapLoad)->Unit(benchmark::kMillisecond)->MinTime(0.5)->Arg(1)->Arg(0);

// The hero among the walker, the flyer and the plant, shielded so the run never reloads; a
// volley of hero bullets every few frames, the enemies firing theirs.
void BM_GeziFrame(benchmark::State& state) {
    const bool draw = state.range(0) != 0;
    auto rt = gezi();
    Entity* hero = rt->engine.findPath("Ninja");
    hero->getComponent<Rigidbody2D>()->moveTo({46, 3.5f});
    auto* repawn = hero->getComponent<PlayerRepawn>();
    const Template& shot = Templates::get("NinjaKursun");
    if (draw) Renderer::current()->setDrawEveryFrame(true);
    for (int i = 0; i < 60; ++i) rt->frame();
    long frame = 0;
    for (auto _ : state) {
        repawn->immortal = true;
        VirtualInput::setAxis("Horizontal", (frame / 120) % 2 ? -1.f : 1.f);
        if (frame % 6 == 0) {
            Vec2 at = hero->transform.position();
            Engine::get().destroy(instantiate(shot, at + Vec2{0.4f, 0}), 0.7f);
        }
        rt->frame();
        ++frame;
    }
    state.counters["entities"] = double(rt->engine.entityCount());
    state.counters["bullets"] =
        double(rt->engine.findAllWithTag("ninjaKursun").size() + rt->engine.findAllWithTag("kursun").size());
}
BENCHMARK(BM_GeziFrame)->Unit(benchmark::kMillisecond)->MinTime(1)->Arg(0)->Arg(1);

}  // namespace

BENCHMARK_MAIN();
