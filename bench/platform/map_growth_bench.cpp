// GEZI's map tiled side by side 1×, 4×, 16× and 100× (its tiles, pickups, fruits and world
// objects repeated; one fruit manager and one exit door), each in a process of its own,
// headless: the map's build, a frame of logic and physics, the drawing of a frame at 1280×720
// (a frame drawn less a frame not drawn: the update grows with the map by itself) and the
// peak RSS. Targets: build grows at most linearly with the copies, update at most 1.2× per
// copy of 1×'s; drawn time and RSS at 100× within 1.5× of 1× (only what is near the view is
// baked or drawn).
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/runtime.h"
#include "platform/engine/log.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/render/renderer.h"
#include "platform/scene/loader.h"
#include "platform/tilemap/map_builder.h"
#include "platform/tilemap/tiled_map.h"

namespace {

using namespace pz;
namespace fs = std::filesystem;
using json = nlohmann::json;

double nowMs() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

double peakRssMb() {
    std::ifstream f("/proc/self/status");
    std::string line;
    while (std::getline(f, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024;
    return 0;
}

// The map with `copies` of it side by side, made in memory from the checked map: the copies pass
// the bounds a map file may have (4,096 tiles a side, 262,144 cells, 2,000 objects, 5,000
// entities a file), which hold for what the game reads, not for what this bench builds. The
// first part holds every tile layer, the image layers and the first copy's objects; each other
// part one more copy's objects (a file's worth of entities each).
std::vector<TiledMap> tiledMap(int copies) {
    TiledMap m = readTiledMap((fs::path(PZ_ASSETS_DIR) / "levels" / "GEZI.tmj").string());
    const int w = m.width;
    const float span = float(w) * float(m.tileWidth);
    int nextId = 1;
    for (const TiledLayer& l : m.layers)
        for (const TiledObject& o : l.objects) nextId = std::max(nextId, o.id + 1);
    std::vector<TiledMap> parts(size_t(copies), m);
    for (int c = 1; c < copies; ++c) {
        TiledMap& part = parts[size_t(c)];
        std::erase_if(part.layers, [](const TiledLayer& l) { return l.kind != TiledLayer::Objects; });
        part.width = w * copies;
        for (TiledLayer& l : part.layers) {
            std::erase_if(l.objects, [](const TiledObject& o) {
                return o.cls == "FruitManager" || o.cls == "KapiLevelGecis";  // one of each
            });
            for (TiledObject& o : l.objects) {
                o.id = nextId++;
                o.name += "_" + std::to_string(c);
                o.x += float(c) * span;
            }
        }
    }
    for (TiledLayer& l : parts[0].layers) {
        if (l.kind != TiledLayer::Tiles || l.width != w) continue;
        std::vector<uint32_t> data;
        data.reserve(l.data.size() * size_t(copies));
        for (int y = 0; y < l.height; ++y)
            for (int c = 0; c < copies; ++c)
                data.insert(data.end(), l.data.begin() + y * w, l.data.begin() + (y + 1) * w);
        l.data = std::move(data);
        l.width = w * copies;
    }
    parts[0].width = w * copies;
    return parts;
}

// One size in this process: prints its line.
void measure(int copies, const fs::path& dir) {
    RuntimeOptions o;
    o.headless = true;
    o.assetsDir = PZ_ASSETS_DIR;
    o.storePath = (dir / "save.db").string();
    o.quietLog = true;
    auto rt = std::make_unique<Runtime>(o);
    rt->scenes.loadNow("GEZI");
    // The scene's own map makes way for the tiled one.
    if (Entity* old = rt->engine.findPath("Map")) rt->engine.destroyImmediate(*old);
    clearTiledMapCache();
    std::vector<TiledMap> parts = tiledMap(copies);
    const TiledMap& map = parts[0];
    double t0 = nowMs();
    for (const TiledMap& part : parts) {
        ReadContext ctx;
        ctx.file = "bench";
        buildTiledMap(part, ctx);
        ctx.resolveAll();
    }
    double load = nowMs() - t0;
    for (int i = 0; i < 30; ++i) rt->frame();
    const int frames = 240;
    t0 = nowMs();
    for (int i = 0; i < frames; ++i) rt->frame();
    double update = (nowMs() - t0) / frames;
    Renderer::current()->setDrawEveryFrame(true);
    for (int i = 0; i < 30; ++i) rt->frame();
    t0 = nowMs();
    for (int i = 0; i < frames; ++i) rt->frame();
    double drawn = std::max((nowMs() - t0) / frames - update, 0.0);
    double rss = peakRssMb();
    std::printf("%7dx %9zu %10.1f %12.3f %12.3f %10.1f\n", copies, size_t(map.width) * size_t(map.height), load, update,
                drawn, rss);
    std::fflush(stdout);
    std::ofstream(dir / "figures") << update << " " << drawn << " " << rss << "\n";
    rt.reset();
}

}  // namespace

// Arguments: the copies to measure (all four sizes without).
int main(int argc, char** argv) {
    std::vector<int> sizes = {1, 4, 16, 100};
    if (argc > 1) sizes.clear();
    for (int i = 1; i < argc; ++i) sizes.push_back(std::max(1, std::atoi(argv[i])));
    std::printf("GEZI's map tiled side by side (headless, 1280x720 when drawn)\n");
    std::printf("%8s %9s %10s %12s %12s %10s\n", "copies", "tiles", "build ms", "update ms", "drawing ms", "peak MB");
    struct Figures {
        int copies = 0;
        double update = 0, drawn = 0, rss = 0;
    };
    std::vector<Figures> got;
    for (int copies : sizes) {
        std::fflush(stdout);
        fs::path dir =
            fs::temp_directory_path() / ("pz-bench-growth-" + std::to_string(getpid()) + "-" + std::to_string(copies));
        fs::create_directories(dir);
        pid_t pid = fork();
        if (pid == 0) {
            int rc = 0;
            try {
                measure(copies, dir);
            } catch (const std::exception& e) {
                std::printf("%7dx failed: %s\n", copies, e.what());
                rc = 1;
            }
            // _exit skips stdio's flush: a pipe would lose the line.
            std::fflush(stdout);
            _exit(rc);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        Figures f{copies};
        if (std::ifstream in(dir / "figures"); in >> f.update >> f.drawn >> f.rss) got.push_back(f);
        std::error_code ec;
        fs::remove_all(dir, ec);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            if (WIFSIGNALED(status)) std::printf("%7dx failed: signal %d\n", copies, WTERMSIG(status));
            return 1;
        }
    }
    auto one = std::find_if(got.begin(), got.end(), [](const Figures& f) { return f.copies == 1; });
    if (one != got.end() && one->update > 0 && one->drawn > 0 && one->rss > 0)
        for (const Figures& f : got)
            if (f.copies > 1)
                std::printf("  %dx against 1x: update per copy %.2fx, drawn %.2fx, peak RSS %.2fx\n", f.copies,
                            f.update / f.copies / one->update, f.drawn / one->drawn, f.rss / one->rss);
    std::printf(
        "  (targets: build at most linear in the copies, update per copy <= 1.2x; drawn and peak RSS at "
        "100x <= 1.5x of 1x)\n");
    return 0;
}
