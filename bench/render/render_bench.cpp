// Draw cost of a busy frame: 500 sprites and 50 text labels, offscreen software renderer at
// 1280×720. Run: bench_render (the figure to watch is the time per iteration, one frame).
// First argument, bits: 1 a quarter of the sprites turned, 2 the labels, 4 the turned ones
// turn further every frame (no copy is reused). Second: the width (1066: letterboxed).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/random.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"

namespace {

using namespace pz;

void BM_DrawFrame(benchmark::State& state) {
    const bool rotate = state.range(0) & 1, texts = state.range(0) & 2, turning = state.range(0) & 4;
    const int W = state.range(1), H = W * 9 / 16;
    Log::setQuiet(true);
    Random::seed(7);
    Engine engine;
    Renderer renderer(RendererOptions{true, W, H});
    UISystem ui(&renderer);
    engine.addSystem(&renderer);
    engine.addSystem(&ui);
    const char* files[] = {"sprites/hero/ninja_idle.png", "sprites/flying/gold.png", "sprites/flying/fruit.png",
                           "sprites/world/walker_0.png", "sprites/world/box.png"};
    std::vector<Transform*> turned;
    Entity& cam = engine.createEntity("Main Camera");
    cam.addComponent<Camera>();
    engine.awaken(cam);
    for (int i = 0; i < 500; ++i) {
        Entity& e = engine.createEntity("S" + std::to_string(i));
        e.transform.localPosition = {Random::range(-5.f, 5.f), Random::range(-3.f, 3.f)};
        e.transform.localRotation = (rotate && i % 4 == 0) ? Random::range(0.f, 360.f) : 0;
        auto& sr = e.addComponent<SpriteRenderer>();
        sr.sprite = Assets::get<Sprite>(files[i % 5]);
        sr.flipX = i % 3 == 0;
        if (rotate && i % 4 == 0) turned.push_back(&e.transform);
        engine.awaken(e);
    }
    Entity& canvas = engine.createEntity("Canvas");
    canvas.addComponent<Canvas>();
    for (int i = 0; i < (texts ? 50 : 0); ++i) {
        Entity& t = engine.createEntity("T" + std::to_string(i), &canvas);
        auto& rt = t.addComponent<RectTransform>();
        rt.sizeDelta = {240, 40};
        rt.anchoredPosition = {float((i % 5) * 250 - 500), float((i / 5) * 60 - 300)};
        auto& tx = t.addComponent<Text>();
        tx.text = "Altın " + std::to_string(i * 37) + " ığş";
        tx.color = {1, 1, 1, 1};
    }
    engine.awaken(canvas);
    renderer.renderNow();  // warm the texture and text caches
    for (auto _ : state) {
        if (turning)
            for (Transform* t : turned) t->localRotation += 1.7f;
        renderer.renderNow();
    }
    state.counters["sprites"] = 500;
    state.counters["texts"] = 50;
}
BENCHMARK(BM_DrawFrame)->Unit(benchmark::kMillisecond)->MinTime(0.5)->ArgsProduct({{0, 1, 2, 3}, {1280, 1066}});
BENCHMARK(BM_DrawFrame)->Unit(benchmark::kMillisecond)->MinTime(0.5)->Args({7, 1280});

}  // namespace

BENCHMARK_MAIN();
