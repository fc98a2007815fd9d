// Crafted data at the size of the bounds, timed from the load to the frames that follow:
//  - the prayer guide with 20,000 sura entries on one page (goal: refused or loaded in <= 1 s),
//    and with as many as a page may hold;
//  - a level with 2,001 course controllers (goal: refused or at its fifth frame in <= 2 s), and
//    with as many as the entity cap lets in, timed again as the scene is torn down.
// Each runs headless on a copy of the shipped assets (hard links) with the crafted file in it.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/runtime.h"
#include "platform/engine/entity.h"
#include "platform/render/renderer.h"
#include "platform/scene/loader.h"
#include "platform/ui/text_page.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using nlohmann::json;

double since(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

struct Result {
    std::string error;  // empty: it loaded
    double loadS = 0, framesS = 0, teardownS = 0, openS = -1;
    size_t entities = 0, pageBlocks = 0;
};

// Loads `scene` from `assets`, runs five frames and tears the game down, timing each part.
Result run(const std::string& assets, const std::string& scene, const std::string& work) {
    Result r;
    pz::Assets::clear();  // each run reads its files afresh
    auto t0 = Clock::now();
    {
        pz::RuntimeOptions o;
        o.assetsDir = assets;
        o.storePath = work + "/save.db";
        o.quietLog = true;
        pz::Runtime rt(o);
        pz::Renderer::current()->setDrawEveryFrame(true);
        t0 = Clock::now();
        try {
            rt.scenes.loadNow(scene);
        } catch (const pz::LoadError& e) {
            r.error = e.what();
            r.loadS = since(t0);
            return r;
        }
        r.loadS = since(t0);
        auto t1 = Clock::now();
        for (int i = 0; i < 5; ++i) rt.frame();
        r.framesS = since(t1);
        r.entities = rt.engine.entityCount();
        if (pz::Entity* e = rt.engine.findPath("Canvas/SurePanel/Sayfa"))
            if (auto* page = e->getComponent<pz::TextPage>()) {
                r.pageBlocks = page->blocks().size();
                // The page laid out and drawn: the frame that opens its panel.
                e->parent()->setActive(true);
                auto t2 = Clock::now();
                rt.frame();
                r.openS = since(t2);
            }
        t0 = Clock::now();
    }
    r.teardownS = since(t0);
    return r;
}

std::string shortError(std::string e) {
    const size_t at = e.rfind(": ", e.size() > 2 ? e.size() - 2 : 0);
    const size_t cut = e.find(": more than");
    if (cut != std::string::npos) return e.substr(cut + 2);
    if (at != std::string::npos && e.size() - at < 200) return e.substr(e.rfind("\": ") + 3);
    return e.size() > 200 ? e.substr(0, 200) + "..." : e;
}

void print(const char* what, const Result& r, double goal, bool frames) {
    if (!r.error.empty()) {
        std::printf("%s: refused in %.3f s (goal: refused or %s in <= %.0f s): %s\n", what, r.loadS,
                    frames ? "at the fifth frame" : "loaded", goal, shortError(r.error).c_str());
        return;
    }
    std::printf("%s: loaded in %.3f s, five frames %.3f s (%s %.3f s, goal <= %.0f s), %zu entities", what, r.loadS,
                r.framesS, frames ? "fifth frame at" : "loaded with five frames in", r.loadS + r.framesS, goal,
                r.entities);
    if (r.pageBlocks) std::printf(", the page holds %zu blocks", r.pageBlocks);
    if (r.openS >= 0) std::printf(", the frame opening it %.3f s", r.openS);
    std::printf("; torn down in %.3f s\n", r.teardownS);
}

json readJson(const fs::path& p) { return json::parse(std::ifstream(p)); }

void writeJson(const fs::path& p, const json& j) {
    fs::remove(p);  // a hard link to the shipped file: never written through
    std::ofstream(p) << j.dump();
}

// The guide's sura page with `n` slots, every sura the verses file holds in turn.
void prayerGuide(const fs::path& assets, int n) {
    json pages = readJson(assets / "text/faith/pages.json");
    json suras = readJson(assets / "text/faith/suras.json");
    json page = json::array();
    for (int i = 0; i < n; ++i) {
        const json& s = suras["suras"][size_t(i) % suras["suras"].size()];
        page.push_back({{"kind", "slot"}, {"slot", "sure:" + std::to_string(s["chapter"].get<int>())}});
    }
    pages["pages"]["SurePanel"] = page;
    writeJson(assets / "text/faith/pages.json", pages);
}

// Level 2 with `n` course controllers in all.
void courses(const fs::path& assets, const std::string& name, int n) {
    json level = readJson(assets / "scenes/2.json");
    json controller;
    for (const json& e : level["entities"])
        if (e["name"] == "GameController") controller = e;
    for (int i = 1; i < n; ++i) {
        json c = controller;
        c["name"] = "GameController" + std::to_string(i);
        level["entities"].push_back(c);
    }
    writeJson(assets / ("scenes/" + name + ".json"), level);
}

}  // namespace

int main() {
    const fs::path work = fs::temp_directory_path() / ("pz-bench-data-bounds-" + std::to_string(::getpid()));
    const fs::path assets = work / "assets";
    fs::create_directories(work);
    fs::copy(PZ_ASSETS_DIR, assets, fs::copy_options::recursive | fs::copy_options::create_hard_links);

    prayerGuide(assets, 20000);
    print("prayer guide, 20,000 sura entries", run(assets.string(), "NamazHocasi", work.string()), 1, false);
    prayerGuide(assets, int(pz::kMaxPageBlocks));
    print("prayer guide, 2,000 sura entries (a page's cap)", run(assets.string(), "NamazHocasi", work.string()), 1,
          false);

    courses(assets, "Courses2001", 2001);
    print("level 2 with 2,001 course controllers", run(assets.string(), "Courses2001", work.string()), 2, true);
    // The most the entity cap admits: each controller counts itself and the templates its
    // fields name (a column of 4, a diamond, a door).
    for (int n = 800; n > 0; n -= 20) {
        courses(assets, "CoursesAtCap", n);
        Result r = run(assets.string(), "CoursesAtCap", work.string());
        if (!r.error.empty()) continue;
        print(("level 2 with " + std::to_string(n) + " course controllers (the most the cap admits, in 20s)").c_str(),
              r, 2, true);
        break;
    }
    fs::remove_all(work);
}
