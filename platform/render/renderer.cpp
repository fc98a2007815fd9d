#include "platform/render/renderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>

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
// Even when nothing seems to change, a window is redrawn now and then (an exposed window,
// a change we cannot see).
constexpr double kRefreshSeconds = 0.5;

// Sleeps until `secs` from now on the steady clock (a nanosleep: SDL_Delay rounds to whole ms).
void sleepSeconds(double secs) {
    if (secs > 0) std::this_thread::sleep_for(std::chrono::duration<double>(secs));
}

}  // namespace

Renderer::Renderer(const RendererOptions& o) : d_(std::make_unique<Impl>()) {
    d_->opt = o;
    d_->w = std::max(o.width, 1);
    d_->h = std::max(o.height, 1);
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    try {
        if (o.headless)
            d_->openOffscreen(d_->w, d_->h);
        else
            d_->openWindow();
        d_->makeCaches();
    } catch (...) {
        d_->close();
        throw;
    }
    SDL_RendererInfo info;
    d_->software =
        d_->opt.headless || (SDL_GetRendererInfo(d_->ren, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE));
    Sprite::registerLoader();
    Input::setScreenSize(d_->w, d_->h);
    Impl* d = d_.get();
    Sprite::setDestroyedHook([d](uint64_t id) { d->sprites->forget(id); });
    d_->frameStart = nowSeconds();
    gCurrent = this;
}

void Renderer::Impl::openOffscreen(int width, int height) {
    SDL_Surface* surf = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* r = surf ? SDL_CreateSoftwareRenderer(surf) : nullptr;
    if (!r) {
        std::string err = SDL_GetError();
        if (surf) SDL_FreeSurface(surf);
        throw std::runtime_error("render: cannot make the offscreen renderer: " + err);
    }
    target = surf;
    ren = r;
    w = width;
    h = height;
}

void Renderer::Impl::makeCaches() {
    text = std::make_unique<TextCache>(ren);
    sprites = std::make_unique<SpriteCache>(ren, target != nullptr, w, h);
}

void Renderer::Impl::close() {
    text.reset();
    sprites.reset();
    if (ren) SDL_DestroyRenderer(ren);
    if (target) SDL_FreeSurface(target);
    if (window) SDL_DestroyWindow(window);
    if (videoInit) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    ren = nullptr;
    target = nullptr;
    window = nullptr;
    videoInit = false;
}

Renderer::~Renderer() {
    if (gCurrent == this) gCurrent = nullptr;
    Sprite::setDestroyedHook(nullptr);
    d_->close();
}

Renderer* Renderer::current() { return gCurrent; }
bool Renderer::headless() const { return d_->opt.headless; }
void Renderer::resizeOffscreen(int w, int h) {
    if (!d_->opt.headless) return;
    Impl next;  // made first: on failure the current one stays
    next.openOffscreen(std::max(w, 1), std::max(h, 1));
    d_->close();
    d_->target = std::exchange(next.target, nullptr);
    d_->ren = std::exchange(next.ren, nullptr);
    d_->w = next.w;
    d_->h = next.h;
    d_->makeCaches();
    Input::setScreenSize(d_->w, d_->h);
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
    uint64_t h = d_->drawEveryFrame ? d_->lastHash : d_->stateHash(v, Camera::main(), animating);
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

    // By (sortingOrder, creation order); hidden ones stay in the list and are passed over.
    d_->sortDrawables();
    const auto& order = d_->order;
    // What lies under the topmost opaque drawable filling the view is not drawn, the
    // background either; the window is cleared only when the view leaves bars (the
    // background fills the view itself).
    size_t first = order.size();
    while (first > 0 && !(Impl::shown(order[first - 1].first) && order[first - 1].first->coversView(*this))) --first;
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
    for (size_t i = first; i < order.size(); ++i)
        if (Impl::shown(order[i].first)) order[i].first->draw(*this);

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
