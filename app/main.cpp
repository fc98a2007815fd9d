// pilot-zarvok: the game. See README.md for the command line.
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <CLI/CLI.hpp>

#include <cstdio>
#include <fstream>
#include <memory>

#include "app/quit_signals.h"
#include "app/runtime.h"
#include "platform/engine/app.h"
#include "platform/engine/fault_points.h"
#include "platform/engine/log.h"
#include "platform/engine/settings.h"
#include "platform/engine/time.h"
#include "platform/render/renderer.h"
#include "platform/scene/loader.h"
#include "platform/services/url_opener.h"

// The leaderboard's private code is in this process's memory: a crash must not
// leave it in a core file, and no other process of the user may read it through ptrace.
static void turnOffCoreDumps() {
    const rlimit none{0, 0};
    setrlimit(RLIMIT_CORE, &none);
    prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
}

int main(int argc, char** argv) {
    turnOffCoreDumps();
    // Every file the game writes (save, log, dump, record, screenshot, copies) is the player's
    // alone, whatever umask started it; a browser it opens gets the umask back.
    pz::UrlOpener::setChildUmask(umask(077));
    CLI::App cli{"Pilot Zarvok"};
    pz::RuntimeOptions o;
    o.headless = false;
    std::string scene = "Giris", dumpPath, logPath, screenshot, window;
    long frames = -1;
    double seconds = -1, shotAt = 0;
    cli.add_option("--scene", scene, "Scene to start in (name)");
    cli.add_flag("--headless", o.headless, "No window, no audio device; fixed frame time");
    cli.add_option("--frames", frames, "Frames to run, then exit")->check(CLI::NonNegativeNumber);
    cli.add_option("--seconds", seconds,
                   "Seconds to run, then exit (headless: of frame time; in a window: of the clock)")
        ->check(CLI::NonNegativeNumber);
    cli.add_option("--dt", o.dt, "The frame logic's tick in seconds (headless: each frame's time)")
        ->check(CLI::Range(0.001, 0.1));
    cli.add_option("--seed", o.seed, "Random seed");
    cli.add_option("--input", o.inputScript, "Replay an input script")->check(CLI::ExistingFile);
    cli.add_option("--record", o.recordPath, "Write what this run did as an input script");
    cli.add_option("--screenshot", screenshot, "Write a PNG of the screen");
    cli.add_option("--at", shotAt, "Seconds into the run for --screenshot");
    cli.add_option("--store", o.storePath, "Save file (default: the user's data folder)");
    cli.add_option("--settings", o.settingsPath, "User settings file over assets/settings.json");
    cli.add_option("--log", logPath, "Append log lines to this file");
    cli.add_option("--window", window, "Window size WxH");
    cli.add_option("--dump-scene", dumpPath, "Write the live scene as JSON at exit");
    cli.add_option("--assets", o.assetsDir, "Assets folder");
    cli.add_option("--frame-stats", o.frameStatsPath, "Write frame statistics at exit, one JSON line a scene");
    CLI11_PARSE(cli, argc, argv);

    if (!window.empty() && std::sscanf(window.c_str(), "%dx%d", &o.width, &o.height) != 2) {
        std::fprintf(stderr, "--window: expected WxH, e.g. 1280x720\n");
        return 2;
    }
    std::string faultError;
    if (!pz::faults::armFromEnvironment(faultError)) {
        std::fprintf(stderr, "PZ_FAULT_POINT: %s\n", faultError.c_str());
        return 2;
    }
    pz::QuitSignals quitSignals;  // outlives the runtime, so a signal still closes the store
    if (!logPath.empty()) pz::Log::setFile(logPath);
    if (o.headless && frames < 0 && seconds < 0) frames = 600;
    // Headless, seconds are frames of the fixed frame time; in a window, frames are the frames
    // the loop really ran and seconds are the clock's.
    if (seconds >= 0 && o.headless) frames = static_cast<long>(seconds / o.dt + 0.5);
    double until = seconds >= 0 && !o.headless ? seconds : -1;

    std::unique_ptr<pz::Runtime> runtime;
    try {
        runtime = std::make_unique<pz::Runtime>(o);
        // Read now: no process the game starts (a browser for a link) inherits the private code.
        pz::Settings::takeSecretsFromEnvironment();
        runtime->scenes.loadNow(scene);
    } catch (const std::exception& e) {  // a broken scene, input script or window: one clear line
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    pz::Runtime& rt = *runtime;
    bool shotDone = screenshot.empty();
    auto takeShot = [&] {
        shotDone = true;
        try {
            if (pz::Renderer* r = pz::Renderer::current()) r->screenshot(screenshot);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s\n", e.what());
        }
    };
    for (long i = 0; (frames < 0 || i < frames) && (until < 0 || pz::Time::realtimeSinceStartup < until) &&
                     !pz::App::quitRequested && !pz::QuitSignals::received();
         ++i) {
        rt.frame();
        if (!shotDone && pz::Time::realtimeSinceStartup + 1e-9 >= shotAt) takeShot();
    }
    if (!shotDone) takeShot();  // the run ended before --at: the last frame

    // Ended by a signal: a quit like the window's close button (the store closes below).
    if (int sig = pz::QuitSignals::received())
        pz::Log::write("quit signal " + std::to_string(sig) + ": ending the game");
    if (!dumpPath.empty()) {
        std::ofstream out(dumpPath);
        // Texts from outside (a reply, the save file) are made valid where they enter; the
        // dump still never throws on one that was not.
        out << pz::dumpScene(rt.scenes.activeName()).dump(2, ' ', false, nlohmann::json::error_handler_t::replace)
            << "\n";
        if (!out) {
            std::fprintf(stderr, "--dump-scene: cannot write %s\n", dumpPath.c_str());
            return 1;
        }
    }
    if (o.headless) std::printf("state %016llx\n", static_cast<unsigned long long>(rt.stateHash()));
    return 0;
}
