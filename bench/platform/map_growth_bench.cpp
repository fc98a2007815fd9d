// GEZI's map tiled side by side 1×, 4×, 16× and 100× (its tiles, pickups, fruits and world
// objects repeated; one fruit manager and one exit door), each in a process of its own,
// headless: the map's load, a frame of logic and physics, a frame drawn at 1280×720 and the
// peak RSS. Targets: load and update grow at most linearly with the copies; RSS at 100×
// within 2× of 1× (only what is near the view is baked or drawn).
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

// The map with `copies` of it side by side, written beside nothing of the repository.
std::string tiledMap(int copies, const fs::path& dir) {
    fs::path levels = fs::path(PZ_ASSETS_DIR) / "levels";
    json m = json::parse(std::ifstream(levels / "GEZI.tmj"));
    int w = m["width"], tw = m["tilewidth"];
    int nextId = m["nextobjectid"];
    for (auto& ts : m["tilesets"]) ts["source"] = (levels / ts["source"].get<std::string>()).string();
    for (auto& l : m["layers"]) {
        if (l["type"] == "imagelayer")
            l["image"] = (levels / l["image"].get<std::string>()).lexically_normal().string();
        if (l["type"] == "tilelayer") {
            json data = json::array();
            int h = l["height"];
            for (int y = 0; y < h; ++y)
                for (int c = 0; c < copies; ++c)
                    for (int x = 0; x < w; ++x) data.push_back(l["data"][size_t(y * w + x)]);
            l["data"] = data;
            l["width"] = w * copies;
        }
        if (l["type"] == "objectgroup") {
            json all = l["objects"];
            for (int c = 1; c < copies; ++c)
                for (json o : l["objects"]) {
                    std::string type = o.value("type", "");
                    if (type == "FruitManager" || type == "KapiLevelGecis") continue;
                    o["id"] = nextId++;
                    o["name"] = o["name"].get<std::string>() + "_" + std::to_string(c);
                    o["x"] = o["x"].get<double>() + double(c) * w * tw;
                    all.push_back(o);
                }
            l["objects"] = all;
        }
    }
    m["width"] = w * copies;
    m["nextobjectid"] = nextId;
    fs::path out = dir / ("gezi_x" + std::to_string(copies) + ".tmj");
    std::ofstream(out) << m.dump();
    return out.string();
}

// One size in this process: prints its line.
void measure(int copies) {
    fs::path dir = fs::temp_directory_path() / ("pz-bench-growth-" + std::to_string(getpid()));
    fs::create_directories(dir);
    std::string file = tiledMap(copies, dir);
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
    double t0 = nowMs();
    TiledMap map = readTiledMap(file);
    ReadContext ctx;
    ctx.file = "bench";
    buildTiledMap(map, ctx);
    ctx.resolveAll();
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
    double drawn = (nowMs() - t0) / frames;
    std::printf("%7dx %9zu %10.1f %12.3f %12.3f %10.1f\n", copies, size_t(map.width) * size_t(map.height), load, update,
                drawn, peakRssMb());
    std::fflush(stdout);
    rt.reset();
    fs::remove_all(dir);
}

}  // namespace

// Arguments: the copies to measure (all four sizes without).
int main(int argc, char** argv) {
    std::vector<int> sizes = {1, 4, 16, 100};
    if (argc > 1) sizes.clear();
    for (int i = 1; i < argc; ++i) sizes.push_back(std::max(1, std::atoi(argv[i])));
    std::printf("GEZI's map tiled side by side (headless, 1280x720 when drawn)\n");
    std::printf("%8s %9s %10s %12s %12s %10s\n", "copies", "tiles", "load ms", "update ms", "drawn ms", "peak MB");
    for (int copies : sizes) {
        std::fflush(stdout);
        pid_t pid = fork();
        if (pid == 0) {
            try {
                measure(copies);
            } catch (const std::exception& e) {
                std::printf("%7dx failed: %s\n", copies, e.what());
                _exit(1);
            }
            _exit(0);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return 1;
    }
    std::printf("  (targets: load and update at most linear in the copies; peak RSS at 100x within 2x of 1x)\n");
    return 0;
}
