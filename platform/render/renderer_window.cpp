// The renderer's window: the choice of drawing driver, the display's rate, and the present.
#include <SDL.h>

#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <string>

#ifdef __linux__
#include <time.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#endif

#include "platform/engine/log.h"
#include "platform/render/internal/renderer_impl.h"

namespace pz {
namespace {

constexpr double kDefaultRate = 60;

// The display's refresh rate, or 0 when SDL does not know it.
int displayRate(SDL_Window* w) {
    SDL_DisplayMode m{};
    if (SDL_GetWindowDisplayMode(w, &m) == 0 && m.refresh_rate > 0) return m.refresh_rate;
    int i = SDL_GetWindowDisplayIndex(w);
    if (i >= 0 && SDL_GetCurrentDisplayMode(i, &m) == 0 && m.refresh_rate > 0) return m.refresh_rate;
    return 0;
}

// Milliseconds since the process started (Linux: its start time in /proc, to a clock tick,
// so loading the program counts too); elsewhere since SDL started.
long msSinceProcessStart() {
#ifdef __linux__
    std::ifstream f("/proc/self/stat");
    std::string stat((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    size_t p = stat.rfind(')');
    timespec now{};
    if (p != std::string::npos && clock_gettime(CLOCK_BOOTTIME, &now) == 0) {
        std::istringstream rest(stat.substr(p + 1));
        std::string field;
        for (int i = 0; i < 20 && rest >> field; ++i) {
        }  // state … starttime, the 20th after the name
        char* end = nullptr;
        unsigned long long ticks = std::strtoull(field.c_str(), &end, 10);
        long hz = sysconf(_SC_CLK_TCK);
        if (end && *end == '\0' && hz > 0)
            return long((double(now.tv_sec) + now.tv_nsec * 1e-9 - double(ticks) / double(hz)) * 1000 + 0.5);
    }
#endif
    return long(SDL_GetTicks());
}

// A GPU device node of the kernel's DRM (a hardware driver can be behind it).
bool hardwareDriverPresent() {
    std::error_code ec;
    for (const char* dev : {"/dev/dri/renderD128", "/dev/dri/card0", "/dev/dri/card1"})
        if (std::filesystem::exists(dev, ec)) return true;
    return false;
}

// The GL renderer string of the current context ("" when the renderer is not GL).
std::string glRendererName() {
    using GetString = const unsigned char* (*)(unsigned);
    constexpr unsigned kGlRenderer = 0x1F01;
    auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (!get || !SDL_GL_GetCurrentContext()) return "";
    const unsigned char* name = get(kGlRenderer);
    return name ? reinterpret_cast<const char*>(name) : "";
}

bool softwareGl(const std::string& name) {
    for (const char* s : {"llvmpipe", "softpipe", "Software Rasterizer", "SWR", "swrast"})
        if (name.find(s) != std::string::npos) return true;
    return false;
}

}  // namespace

void Renderer::Impl::openWindow() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        throw std::runtime_error(std::string("cannot open a window (") + SDL_GetError() +
                                 "); run with --headless to play without a display");
    videoInit = true;
    if (opt.software) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    window = SDL_CreateWindow(opt.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                              SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN);
    if (window) {
        Uint32 flags = SDL_RENDERER_ACCELERATED | (opt.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
        std::string why = opt.software ? "the setting \"renderer\"" : "the setting \"renderer\": \"accelerated\"";
        bool gpu = !opt.software;
        if (opt.chooseByDriver) {
            // A GL context on a software driver costs ~100 ms and ~95 MB at start and draws
            // no faster, so without a GPU device no context is made at all.
            gpu = hardwareDriverPresent();
            why = gpu ? "a GPU device" : "no GPU device";
        }
        if (gpu) ren = SDL_CreateRenderer(window, -1, flags);
        if (ren && opt.chooseByDriver) {
            std::string gl = glRendererName();
            if (softwareGl(gl)) {
                SDL_DestroyRenderer(ren);
                ren = nullptr;
                why = "a software GL driver (" + gl + ")";
            } else if (!gl.empty()) {
                why = "a hardware GL driver (" + gl + ")";
            }
        }
        if (gpu && !ren && !opt.chooseByDriver) why += ", which could not start";
        if (!ren) ren = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
        SDL_RendererInfo ri;
        if (ren && SDL_GetRendererInfo(ren, &ri) == 0)
            Log::write(std::string("render: the ") + ((ri.flags & SDL_RENDERER_SOFTWARE) ? "software" : "accelerated") +
                       " renderer (" + ri.name + ") by " + why);
    }
    if (!ren)  // the window and the video system are closed by the caller
        throw std::runtime_error("cannot open a window (" + std::string(SDL_GetError()) +
                                 "); run with --headless to play without a display");
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(ren, &info) == 0) vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    int hz = displayRate(window);
    double rate = opt.frameRate > 0 ? opt.frameRate : hz > 0 ? hz : kDefaultRate;
    pacer = FramePacer(1 / rate);
    stats.setPeriod(1 / rate);
    Log::write("display: " + (hz > 0 ? std::to_string(hz) + " Hz" : std::string("rate unknown")) +
               "; frames paced to " + std::to_string(int(rate + 0.5)) + " a second");
    updateSize();
}

// Shows what was drawn; the window itself is shown only with its first picture ready, so no
// blank window flashes while the scene loads.
void Renderer::Impl::present() {
    if (!presentedOnce) SDL_ShowWindow(window);
    double t0 = nowSeconds();
    SDL_RenderPresent(ren);
    double t1 = nowSeconds();
    // SDL's software renderer claims vsync and never waits; a slow X server must not pass for one.
    pacer.presented(t1 - t0, vsync && !software, t1);
    stats.presented(t1);
    presentedThisFrame = true;
    if (!presentedOnce) {
        presentedOnce = true;
        Log::write("first frame drawn after " + std::to_string(msSinceProcessStart()) + " ms");
    }
}

}  // namespace pz
