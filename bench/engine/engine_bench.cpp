// Frame cost of a busy headless scene, and scene file load time.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/physics/box_collider2d.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/scene/loader.h"
#include "platform/scene/registry.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Spinner : pz::Component {
    float speed = 30;
    void onFrame() override { transform().localRotation += speed * 0.016f; }
    static void describe(pz::Describe<Spinner>& d) { d.field("speed", &Spinner::speed); }
};

double medianUs(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void frameCost() {
    pz::Engine eng;
    pz::PhysicsWorld world(eng);
    for (int i = 0; i < 1000; ++i) {
        pz::Entity& e = eng.createEntity("E" + std::to_string(i));
        e.transform.localPosition = {float(i % 40), float(i / 40)};
        e.addComponent<Spinner>();
    }
    pz::Entity& ground = eng.createEntity("Ground");
    ground.transform.localPosition = {0, -5};
    ground.addComponent<pz::BoxCollider2D>().size = {200, 1};
    for (int i = 0; i < 200; ++i) {
        pz::Entity& b = eng.createEntity("Body" + std::to_string(i));
        b.transform.localPosition = {float(i % 20) * 1.2f - 12, float(i / 20) * 1.2f};
        b.addComponent<pz::Rigidbody2D>();
        b.addComponent<pz::BoxCollider2D>();
    }
    for (int i = 0; i < 60; ++i) eng.frame(1.f / 60);  // settle
    std::vector<double> us;
    for (int i = 0; i < 600; ++i) {
        auto t0 = Clock::now();
        eng.frame(1.f / 60);
        us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
    }
    std::printf("frame, 1000 entities + 200 dynamic bodies: median %.0f us, max %.0f us (target < 1000 us)\n",
                medianUs(us), *std::max_element(us.begin(), us.end()));
}

void sceneLoad() {
    pz::Registry::get().add<Spinner>("Spinner");
    std::string path = "/tmp/pz-bench-scene.json";
    {
        pz::json doc{{"version", 1}, {"entities", pz::json::array()}};
        for (int i = 0; i < 500; ++i)
            doc["entities"].push_back({{"name", "E" + std::to_string(i)},
                                       {"position", {i % 30, i / 30}},
                                       {"components", {{{"type", "Spinner"}, {"fields", {{"speed", i}}}}}}});
        std::ofstream(path) << doc.dump();
    }
    std::vector<double> ms;
    for (int run = 0; run < 20; ++run) {
        pz::Engine eng;
        auto t0 = Clock::now();
        auto roots = pz::buildSceneFile(path);
        for (auto* e : roots) eng.awaken(*e);
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    }
    std::printf("scene load, 500 entities: median %.2f ms, max %.2f ms (target < 20 ms)\n", medianUs(ms),
                *std::max_element(ms.begin(), ms.end()));
}

}  // namespace

int main() {
    frameCost();
    sceneLoad();
}
