#include "platform/render/renderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <thread>

#ifdef __linux__
#include <time.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#endif

#include "platform/engine/app.h"
#include "platform/engine/log.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/render/internal/renderer_impl.h"
#include "platform/render/internal/text_cache.h"
#include "platform/render/sprite.h"

namespace pz {
namespace {

Renderer* gCurrent = nullptr;
constexpr double kDefaultRate = 60;
// Even when nothing seems to change, a window is redrawn now and then (an exposed window,
// a change we cannot see).
constexpr double kRefreshSeconds = 0.5;

double nowSeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// Sleeps until `secs` from now on the steady clock (a nanosleep: SDL_Delay rounds to whole ms).
void sleepSeconds(double secs) {
    if (secs > 0) std::this_thread::sleep_for(std::chrono::duration<double>(secs));
}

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

Renderer::Renderer(const RendererOptions& o) : d_(std::make_unique<Impl>()) {
    d_->opt = o;
    d_->w = std::max(o.width, 1);
    d_->h = std::max(o.height, 1);
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    if (o.headless) {
        d_->target = SDL_CreateRGBSurfaceWithFormat(0, d_->w, d_->h, 32, SDL_PIXELFORMAT_ARGB8888);
        if (d_->target) d_->ren = SDL_CreateSoftwareRenderer(d_->target);
        if (!d_->ren) {
            std::string err = SDL_GetError();
            if (d_->target) SDL_FreeSurface(d_->target);
            throw std::runtime_error("render: cannot make the offscreen renderer: " + err);
        }
    } else {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
            throw std::runtime_error(std::string("cannot open a window (") + SDL_GetError() +
                                     "); run with --headless to play without a display");
        d_->videoInit = true;
        if (o.software) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        d_->window = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, d_->w, d_->h,
                                      SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN);
        if (d_->window) {
            Uint32 flags = SDL_RENDERER_ACCELERATED | (o.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
            std::string why = o.software ? "the setting \"renderer\"" : "the setting \"renderer\": \"accelerated\"";
            bool gpu = !o.software;
            if (o.chooseByDriver) {
                // A GL context on a software driver costs ~100 ms and ~95 MB at start and draws
                // no faster, so without a GPU device no context is made at all.
                gpu = hardwareDriverPresent();
                why = gpu ? "a GPU device" : "no GPU device";
            }
            if (gpu) d_->ren = SDL_CreateRenderer(d_->window, -1, flags);
            if (d_->ren && o.chooseByDriver) {
                std::string gl = glRendererName();
                if (softwareGl(gl)) {
                    SDL_DestroyRenderer(d_->ren);
                    d_->ren = nullptr;
                    why = "a software GL driver (" + gl + ")";
                } else if (!gl.empty()) {
                    why = "a hardware GL driver (" + gl + ")";
                }
            }
            if (gpu && !d_->ren && !o.chooseByDriver) why += ", which could not start";
            if (!d_->ren) d_->ren = SDL_CreateRenderer(d_->window, -1, SDL_RENDERER_SOFTWARE);
            SDL_RendererInfo ri;
            if (d_->ren && SDL_GetRendererInfo(d_->ren, &ri) == 0)
                Log::write(std::string("render: the ") +
                           ((ri.flags & SDL_RENDERER_SOFTWARE) ? "software" : "accelerated") + " renderer (" + ri.name +
                           ") by " + why);
        }
        if (!d_->ren) {
            std::string err = SDL_GetError();
            if (d_->window) SDL_DestroyWindow(d_->window);
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            throw std::runtime_error("cannot open a window (" + err +
                                     "); run with --headless to play without a display");
        }
        SDL_RendererInfo info;
        if (SDL_GetRendererInfo(d_->ren, &info) == 0) d_->vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
        int hz = displayRate(d_->window);
        double rate = o.frameRate > 0 ? o.frameRate : hz > 0 ? hz : kDefaultRate;
        d_->pacer = FramePacer(1 / rate);
        d_->stats.setPeriod(1 / rate);
        Log::write("display: " + (hz > 0 ? std::to_string(hz) + " Hz" : std::string("rate unknown")) +
                   "; frames paced to " + std::to_string(int(rate + 0.5)) + " a second");
        d_->updateSize();
    }
    try {
        d_->text = std::make_unique<TextCache>(d_->ren);
    } catch (...) {
        SDL_DestroyRenderer(d_->ren);
        if (d_->target) SDL_FreeSurface(d_->target);
        if (d_->window) SDL_DestroyWindow(d_->window);
        if (d_->videoInit) SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw;
    }
    SDL_RendererInfo info;
    d_->software =
        d_->opt.headless || (SDL_GetRendererInfo(d_->ren, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE));
    d_->sprites = std::make_unique<SpriteCache>(d_->ren, d_->target != nullptr, d_->w, d_->h);
    Sprite::registerLoader();
    Input::setScreenSize(d_->w, d_->h);
    Impl* d = d_.get();
    Sprite::setDestroyedHook([d](uint64_t id) { d->sprites->forget(id); });
    d_->frameStart = nowSeconds();
    gCurrent = this;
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

Renderer::~Renderer() {
    if (gCurrent == this) gCurrent = nullptr;
    Sprite::setDestroyedHook(nullptr);
    d_->text.reset();
    d_->sprites.reset();
    SDL_DestroyRenderer(d_->ren);
    if (d_->target) SDL_FreeSurface(d_->target);
    if (d_->window) SDL_DestroyWindow(d_->window);
    if (d_->videoInit) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

Renderer* Renderer::current() { return gCurrent; }
bool Renderer::headless() const { return d_->opt.headless; }
void Renderer::resizeOffscreen(int w, int h) {
    if (!d_->opt.headless) return;
    w = std::max(w, 1);
    h = std::max(h, 1);
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* ren = target ? SDL_CreateSoftwareRenderer(target) : nullptr;
    if (!ren) {
        if (target) SDL_FreeSurface(target);
        throw std::runtime_error(std::string("render: cannot resize the offscreen renderer: ") + SDL_GetError());
    }
    d_->text.reset();
    d_->sprites.reset();
    SDL_DestroyRenderer(d_->ren);
    SDL_FreeSurface(d_->target);
    d_->target = target;
    d_->ren = ren;
    d_->w = w;
    d_->h = h;
    d_->text = std::make_unique<TextCache>(ren);
    d_->sprites = std::make_unique<SpriteCache>(ren, true, w, h);
    Input::setScreenSize(w, h);
    d_->redraw = true;
}

int Renderer::width() const { return d_->w; }
int Renderer::height() const { return d_->h; }
long Renderer::framesDrawn() const { return d_->drawn; }
double Renderer::framePeriod() const { return d_->pacer.period(); }
FrameStats& Renderer::frameStats() { return d_->stats; }
void Renderer::setDrawEveryFrame(bool on) { d_->drawEveryFrame = on; }
void Renderer::requestRedraw() { d_->redraw = true; }
void Renderer::addLayer(DrawLayer* l) { d_->layers.push_back(l); }
void Renderer::removeLayer(DrawLayer* l) { std::erase(d_->layers, l); }
size_t Renderer::textRenders() const { return d_->text->renders(); }
size_t Renderer::textCacheSize() const { return d_->text->size(); }
size_t Renderer::textCacheBytes() const { return d_->text->bytes(); }
size_t Renderer::textCacheBound() { return TextCache::kMaxBytes; }
size_t Renderer::spriteCopyBytes() const { return d_->sprites->derivedBytes(); }
size_t Renderer::spriteCopyBound() const { return d_->sprites->maxBytes(); }
size_t Renderer::spriteSourcesHeld() const { return d_->sprites->sourcesHeld(); }

CameraView Renderer::view() const {
    if (Camera* c = Camera::main()) return c->view();
    return CameraView({}, letterbox(d_->w, d_->h));
}

void Renderer::draw() {
    d_->presentedThisFrame = false;
    d_->updateSize();
    if (d_->opt.headless && !d_->drawEveryFrame) return;  // headless draws on demand
    bool animating = false;
    CameraView v = view();
    uint64_t h = d_->stateHash(v, Camera::main(), animating);
    double now = nowSeconds();
    bool due =
        d_->drawEveryFrame || d_->redraw || animating || h != d_->lastHash || now - d_->lastDraw > kRefreshSeconds;
    if (!due) {
        d_->stats.still();
        return;
    }
    d_->lastHash = h;
    d_->lastDraw = now;
    renderNow();
}

void Renderer::renderNow() {
    d_->redraw = false;
    d_->updateSize();
    SDL_Renderer* r = d_->ren;
    Camera* cam = Camera::main();
    d_->view = view();
    const Rect& vp = d_->view.viewport();
    d_->pixels = d_->modulated = 0;
    SDL_Rect clip{int(vp.x), int(vp.y), int(vp.w), int(vp.h)};

    // Sorted in place by (sortingOrder, creation order): stable without a merge buffer.
    auto& order = d_->order;
    order.clear();
    for (Drawable* d : Drawable::all())
        if (d->visible() && !d->entity().destroyed()) order.emplace_back(d, order.size());
    std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) {
        return a.first->sortingOrder != b.first->sortingOrder ? a.first->sortingOrder < b.first->sortingOrder
                                                              : a.second < b.second;
    });
    // What lies under the topmost opaque drawable filling the view is not drawn, the
    // background either; the window is cleared only when the view leaves bars (the
    // background fills the view itself).
    size_t first = order.size();
    while (first > 0 && !order[first - 1].first->coversView(*this)) --first;
    bool covered = first > 0;
    if (covered) --first;
    d_->setClip(nullptr);
    const Color bg = cam ? cam->backgroundColor : Color{0.19f, 0.30f, 0.47f, 1};
    if (clip.x > 0 || clip.y > 0 || clip.w < d_->w || clip.h < d_->h) {
        // Beside a banner's strip the bars take the scene's own colour, not black.
        if (cam && Camera::reservedTop() + Camera::reservedBottom() > 0)
            SDL_SetRenderDrawColor(r, to8(bg.r), to8(bg.g), to8(bg.b), 255);
        else
            SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
        d_->wrote(0, 0, float(d_->w), float(d_->h));
    }
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);  // opaque: a plain fill, not a blend per pixel
    if (!covered) {
        SDL_SetRenderDrawColor(r, to8(bg.r), to8(bg.g), to8(bg.b), 255);
        SDL_RenderFillRect(r, &clip);
        d_->wrote(clip);
    }
    d_->setClip(&clip);
    for (size_t i = first; i < order.size(); ++i) order[i].first->draw(*this);

    // Screen layers (UI, ads) own the whole window, not only the world's view.
    d_->setClip(nullptr);
    for (DrawLayer* l : d_->layers) l->drawLayer(*this);
    d_->sprites->endFrame();
    double area = std::max(double(d_->w) * double(d_->h), 1.0);
    d_->stats.pixelsWritten(d_->pixels / area, nowSeconds(), d_->modulated / area);
    ++d_->drawn;
    if (d_->window) d_->present();
}

void Renderer::endFrame() {
    if (Engine* e = Engine::current()) d_->text->endFrame(e->frameIndex());
    if (!d_->opt.headless) return;  // a window counts shown frames (endDisplayFrame)
    double now = nowSeconds();
    d_->stats.frameWork(now - d_->frameStart, now);
    d_->frameStart = nowSeconds();
}

// Once per shown frame, however many logic ticks it ran.
void Renderer::endDisplayFrame() {
    if (d_->opt.headless) return;
    double now = nowSeconds();
    d_->stats.frameWork(now - d_->frameStart, now);
    applyAppRequests();
    sleepSeconds(d_->pacer.sleepFor(nowSeconds(), d_->presentedThisFrame));
    d_->frameStart = nowSeconds();
}

void Renderer::applyAppRequests() {
    // The screen saver stays off while the game asks never to sleep.
    bool noSleep = App::sleepTimeout == App::NeverSleep;
    if (noSleep == bool(SDL_IsScreenSaverEnabled())) {
        if (noSleep)
            SDL_DisableScreenSaver();
        else
            SDL_EnableScreenSaver();
    }
    if (!d_->window) return;
    if (windowFullscreen() != App::fullscreen) {
        // The log tells what the window's flag reads afterwards.
        if (SDL_SetWindowFullscreen(d_->window, App::fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0 &&
            windowFullscreen() == App::fullscreen)
            Log::write(std::string("window: fullscreen ") + (App::fullscreen ? "on" : "off"));
        else
            Log::write(std::string("window: cannot switch fullscreen: ") + SDL_GetError());
        // Once asked is enough: a refusal must not be retried every frame.
        App::fullscreen = windowFullscreen();
        d_->redraw = true;
    }
}

bool Renderer::windowFullscreen() const {
    return d_->window &&
           (SDL_GetWindowFlags(d_->window) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
}

bool Renderer::screenSaverEnabled() { return SDL_IsScreenSaverEnabled(); }

void Renderer::screenshot(const std::string& path) {
    SDL_Surface* shot = nullptr;
    if (d_->opt.headless) {
        renderNow();
        shot = d_->target;
    } else {
        // Read the back buffer before it is shown (after a present its content is undefined).
        bool saved = d_->window != nullptr;
        SDL_Window* w = d_->window;
        d_->window = nullptr;  // no present inside renderNow
        renderNow();
        d_->window = w;
        shot = SDL_CreateRGBSurfaceWithFormat(0, d_->w, d_->h, 32, SDL_PIXELFORMAT_ARGB8888);
        if (shot) SDL_RenderReadPixels(d_->ren, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch);
        if (saved) d_->present();
    }
    int rc = shot ? IMG_SavePNG(shot, path.c_str()) : -1;
    std::string err = rc != 0 ? std::string(IMG_GetError()) : "";
    if (shot && shot != d_->target) SDL_FreeSurface(shot);
    if (rc != 0) throw std::runtime_error("screenshot: cannot write " + path + " (" + err + ")");
}

uint32_t Renderer::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= d_->w || y >= d_->h) return 0;
    if (d_->target) {
        SDL_LockSurface(d_->target);
        auto* row = static_cast<const uint8_t*>(d_->target->pixels) + size_t(y) * d_->target->pitch;
        uint32_t v = reinterpret_cast<const uint32_t*>(row)[x];
        SDL_UnlockSurface(d_->target);
        return v;
    }
    uint32_t v = 0;
    SDL_Rect r{x, y, 1, 1};
    SDL_RenderReadPixels(d_->ren, &r, SDL_PIXELFORMAT_ARGB8888, &v, 4);
    return v;
}

}  // namespace pz
