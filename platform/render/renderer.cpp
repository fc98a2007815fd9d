#include "platform/render/renderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <map>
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
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/render/sprite.h"
#include "platform/render/text_cache.h"

namespace pz {
namespace {

Renderer* gCurrent = nullptr;
constexpr double kFrameSeconds = 1.0 / 60.0;
// Even when nothing seems to change, a window is redrawn now and then (an exposed window,
// a change we cannot see).
constexpr double kRefreshSeconds = 0.5;

Uint8 to8(float v) { return Uint8(clampf(v, 0, 1) * 255.f + 0.5f); }

double nowSeconds() { return double(SDL_GetPerformanceCounter()) / double(SDL_GetPerformanceFrequency()); }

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
        for (int i = 0; i < 20 && rest >> field; ++i) {}  // state … starttime, the 20th after the name
        char* end = nullptr;
        unsigned long long ticks = std::strtoull(field.c_str(), &end, 10);
        long hz = sysconf(_SC_CLK_TCK);
        if (end && *end == '\0' && hz > 0)
            return long((double(now.tv_sec) + now.tv_nsec * 1e-9 - double(ticks) / double(hz)) * 1000 + 0.5);
    }
#endif
    return long(SDL_GetTicks());
}

}  // namespace

struct Renderer::Impl {
    RendererOptions opt;
    SDL_Window* window = nullptr;
    SDL_Renderer* ren = nullptr;
    SDL_Surface* target = nullptr;  // headless
    bool vsync = false;
    bool videoInit = false;
    bool drawEveryFrame = false;
    bool redraw = true;
    bool presentedThisFrame = false;
    bool presentedOnce = false;
    int w = 0, h = 0;
    long drawn = 0;
    uint64_t lastHash = 0;
    double lastDraw = -1e9, lastFrameEnd = 0;
    CameraView view;
    std::vector<DrawLayer*> layers;
    std::map<uint64_t, SDL_Texture*> textures;
    std::unique_ptr<TextCache> text;

    // Mirrored copies are textures of their own, so a mirrored sprite is a plain copy too.
    SDL_Texture* texture(const Sprite& s, int flip = 0) {
        uint64_t key = s.id() * 4 + uint64_t(flip);
        auto it = textures.find(key);
        if (it != textures.end()) return it->second;
        auto* src = static_cast<SDL_Surface*>(s.pixels());
        SDL_Surface* surf = src;
        if (src && flip) {
            surf = SDL_CreateRGBSurfaceWithFormat(0, src->w, src->h, 32, SDL_PIXELFORMAT_ARGB8888);
            if (surf) {
                SDL_LockSurface(src);
                for (int y = 0; y < src->h; ++y) {
                    int sy = (flip & 2) ? src->h - 1 - y : y;
                    auto* in = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(src->pixels) + size_t(sy) * src->pitch);
                    auto* out = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surf->pixels) + size_t(y) * surf->pitch);
                    for (int x = 0; x < src->w; ++x) out[x] = in[(flip & 1) ? src->w - 1 - x : x];
                }
                SDL_UnlockSurface(src);
            }
        }
        SDL_Texture* t = surf ? SDL_CreateTextureFromSurface(ren, surf) : nullptr;
        if (surf && surf != src) SDL_FreeSurface(surf);
        if (t) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        if (!t) Log::write("render: cannot make a texture for " + (s.path.empty() ? std::string("a sprite") : s.path) + ": " + SDL_GetError());
        textures[key] = t;
        return t;
    }

    void updateSize() {
        if (window) {
            int nw = 0, nh = 0;
            SDL_GetRendererOutputSize(ren, &nw, &nh);
            if (nw != w || nh != h) {
                w = nw;
                h = nh;
                redraw = true;
            }
        }
    }

    uint64_t stateHash(const CameraView& v, const Camera* cam, bool& animating) {
        StateHash sh;
        sh.add(v.center());
        sh.add(v.viewport());
        sh.add(v.viewHeight());
        if (cam) sh.add(cam->backgroundColor);
        for (Drawable* d : Drawable::all()) {
            if (!d->visible()) continue;
            sh.add(d);
            sh.add(d->sortingOrder);
            d->hashState(sh);
            animating = animating || d->animating();
        }
        for (DrawLayer* l : layers) l->hashLayer(sh);
        return sh.h;
    }
};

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
        d_->window = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, d_->w, d_->h,
                                      SDL_WINDOW_RESIZABLE);
        if (d_->window) {
            Uint32 flags = SDL_RENDERER_ACCELERATED | (o.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
            d_->ren = SDL_CreateRenderer(d_->window, -1, flags);
            if (!d_->ren) d_->ren = SDL_CreateRenderer(d_->window, -1, SDL_RENDERER_SOFTWARE);
        }
        if (!d_->ren) {
            std::string err = SDL_GetError();
            if (d_->window) SDL_DestroyWindow(d_->window);
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            throw std::runtime_error("cannot open a window (" + err + "); run with --headless to play without a display");
        }
        SDL_RendererInfo info;
        if (SDL_GetRendererInfo(d_->ren, &info) == 0) d_->vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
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
    SDL_SetRenderDrawBlendMode(d_->ren, SDL_BLENDMODE_BLEND);
    Sprite::registerLoader();
    Input::setScreenSize(d_->w, d_->h);
    Impl* d = d_.get();
    Sprite::setDestroyedHook([d](uint64_t id) {
        for (uint64_t k = id * 4; k < id * 4 + 4; ++k) {
            auto it = d->textures.find(k);
            if (it == d->textures.end()) continue;
            if (it->second) SDL_DestroyTexture(it->second);
            d->textures.erase(it);
        }
    });
    d_->lastFrameEnd = nowSeconds();
    gCurrent = this;
}

Renderer::~Renderer() {
    if (gCurrent == this) gCurrent = nullptr;
    Sprite::setDestroyedHook(nullptr);
    d_->text.reset();
    for (auto& [id, t] : d_->textures)
        if (t) SDL_DestroyTexture(t);
    SDL_DestroyRenderer(d_->ren);
    if (d_->target) SDL_FreeSurface(d_->target);
    if (d_->window) SDL_DestroyWindow(d_->window);
    if (d_->videoInit) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

Renderer* Renderer::current() { return gCurrent; }
bool Renderer::headless() const { return d_->opt.headless; }
int Renderer::width() const { return d_->w; }
int Renderer::height() const { return d_->h; }
long Renderer::framesDrawn() const { return d_->drawn; }
void Renderer::setDrawEveryFrame(bool on) { d_->drawEveryFrame = on; }
void Renderer::requestRedraw() { d_->redraw = true; }
void Renderer::addLayer(DrawLayer* l) { d_->layers.push_back(l); }
void Renderer::removeLayer(DrawLayer* l) { std::erase(d_->layers, l); }
size_t Renderer::textRenders() const { return d_->text->renders(); }
size_t Renderer::textCacheSize() const { return d_->text->size(); }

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
    bool due = d_->drawEveryFrame || d_->redraw || animating || h != d_->lastHash || now - d_->lastDraw > kRefreshSeconds;
    if (!due) return;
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
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderSetClipRect(r, nullptr);
    SDL_RenderClear(r);
    SDL_Rect clip{int(vp.x), int(vp.y), int(vp.w), int(vp.h)};
    Color bg = cam ? cam->backgroundColor : Color{0.19f, 0.30f, 0.47f, 1};
    SDL_SetRenderDrawColor(r, to8(bg.r), to8(bg.g), to8(bg.b), 255);
    SDL_RenderFillRect(r, &clip);
    SDL_RenderSetClipRect(r, &clip);

    std::vector<Drawable*> list;
    list.reserve(Drawable::all().size());
    for (Drawable* d : Drawable::all())
        if (d->visible() && !d->entity().destroyed()) list.push_back(d);
    std::stable_sort(list.begin(), list.end(), [](Drawable* a, Drawable* b) { return a->sortingOrder < b->sortingOrder; });
    for (Drawable* d : list) d->draw(*this);

    for (DrawLayer* l : d_->layers) l->drawLayer(*this);
    SDL_RenderSetClipRect(r, nullptr);
    ++d_->drawn;
    if (d_->window) {
        SDL_RenderPresent(r);
        d_->presentedThisFrame = true;
        if (!d_->presentedOnce) {
            d_->presentedOnce = true;
            Log::write("first frame drawn after " + std::to_string(msSinceProcessStart()) + " ms");
        }
    }
}

void Renderer::endFrame() {
    if (Engine* e = Engine::current()) d_->text->endFrame(e->frameIndex());
    if (d_->opt.headless) return;
    // Pace to 60 fps unless the present already waited for the display.
    if (!(d_->presentedThisFrame && d_->vsync)) {
        double left = kFrameSeconds - (nowSeconds() - d_->lastFrameEnd);
        if (left > 0.0005) SDL_Delay(Uint32(left * 1000));
    }
    d_->lastFrameEnd = nowSeconds();
}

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
        if (saved) SDL_RenderPresent(d_->ren);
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

// ---- drawing ----

void Renderer::drawSprite(const Sprite& s, Vec2 worldPos, float rotationDeg, Vec2 scale, Color tint, bool flipX,
                          bool flipY) {
    const CameraView& v = d_->view;
    float ppu = v.pixelsPerUnit();
    Vec2 ws = s.worldSize();
    float w = ws.x * std::fabs(scale.x) * ppu, h = ws.y * std::fabs(scale.y) * ppu;
    if (w < 0.01f || h < 0.01f) return;
    bool fx = flipX != (scale.x < 0), fy = flipY != (scale.y < 0);
    // Mirroring turns the sprite about its pivot.
    float px = (fx ? 1 - s.pivot.x : s.pivot.x) * w;
    float py = (fy ? s.pivot.y : 1 - s.pivot.y) * h;
    Vec2 p = v.worldToScreen(worldPos);
    SDL_FRect dst{p.x - px, p.y - py, w, h};
    const Rect& vp = v.viewport();
    float reach = w + h;  // covers any rotation
    if (p.x + reach < vp.x || p.x - reach > vp.x + vp.w || p.y + reach < vp.y || p.y - reach > vp.y + vp.h) return;
    int flip = (fx ? 1 : 0) | (fy ? 2 : 0);
    SDL_Texture* t = d_->texture(s, flip);
    if (!t) return;
    if (rotationDeg == 0) {
        SDL_SetTextureColorMod(t, to8(tint.r), to8(tint.g), to8(tint.b));
        SDL_SetTextureAlphaMod(t, to8(tint.a));
        SDL_RenderCopyF(d_->ren, t, nullptr, &dst);
        return;
    }
    // Turned: two textured triangles (the software renderer's rotating copy makes a new surface
    // every call, which costs more).
    float c = std::cos(rotationDeg * kDegToRad), sn = std::sin(rotationDeg * kDegToRad);
    const float u0 = 0, u1 = 1, v0 = 0, v1 = 1;  // the texture is already mirrored
    SDL_Color col{to8(tint.r), to8(tint.g), to8(tint.b), to8(tint.a)};
    auto corner = [&](float ox, float oy, float u, float vv) {
        // Offsets from the pivot in window pixels (y down); the turn is counter-clockwise on screen.
        float rx = ox * c + oy * sn, ry = -ox * sn + oy * c;
        return SDL_Vertex{{p.x + rx, p.y + ry}, col, {u, vv}};
    };
    SDL_Vertex quad[4] = {corner(-px, -py, u0, v0), corner(w - px, -py, u1, v0), corner(w - px, h - py, u1, v1),
                       corner(-px, h - py, u0, v1)};
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    SDL_SetTextureColorMod(t, 255, 255, 255);
    SDL_SetTextureAlphaMod(t, 255);
    SDL_RenderGeometry(d_->ren, t, quad, 4, idx, 6);
}

void Renderer::fillWorldRect(Vec2 center, Vec2 size, Color c) {
    float ppu = d_->view.pixelsPerUnit();
    Vec2 p = d_->view.worldToScreen(center);
    float w = size.x * ppu, h = size.y * ppu;
    fillRect({p.x - w / 2, p.y - h / 2, w, h}, c);
}

void Renderer::fillRect(const Rect& r, Color c) {
    SDL_SetRenderDrawColor(d_->ren, to8(c.r), to8(c.g), to8(c.b), to8(c.a));
    SDL_FRect f{r.x, r.y, r.w, r.h};
    SDL_RenderFillRectF(d_->ren, &f);
}

void Renderer::drawImage(const Sprite& s, const Rect& r, Color tint, bool sliced, float borderScale) {
    if (r.w <= 0 || r.h <= 0) return;
    SDL_Texture* t = d_->texture(s);
    if (!t) return;
    SDL_SetTextureColorMod(t, to8(tint.r), to8(tint.g), to8(tint.b));
    SDL_SetTextureAlphaMod(t, to8(tint.a));
    if (!sliced || !s.sliced()) {
        SDL_FRect dst{r.x, r.y, r.w, r.h};
        SDL_RenderCopyF(d_->ren, t, nullptr, &dst);
        return;
    }
    // Nine pieces: corners keep their size, edges stretch one way, the middle both.
    int L = s.border[0], B = s.border[1], R = s.border[2], T = s.border[3];
    float dl = L * borderScale, db = B * borderScale, dr = R * borderScale, dt = T * borderScale;
    float kx = (dl + dr) > r.w ? r.w / (dl + dr) : 1, ky = (dt + db) > r.h ? r.h / (dt + db) : 1;
    dl *= kx; dr *= kx; dt *= ky; db *= ky;
    int sx[4] = {0, L, s.width - R, s.width};
    int sy[4] = {0, T, s.height - B, s.height};
    float dx[4] = {r.x, r.x + dl, r.x + r.w - dr, r.x + r.w};
    float dy[4] = {r.y, r.y + dt, r.y + r.h - db, r.y + r.h};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            SDL_Rect src{sx[i], sy[j], sx[i + 1] - sx[i], sy[j + 1] - sy[j]};
            SDL_FRect dst{dx[i], dy[j], dx[i + 1] - dx[i], dy[j + 1] - dy[j]};
            if (src.w <= 0 || src.h <= 0 || dst.w <= 0 || dst.h <= 0) continue;
            SDL_RenderCopyF(d_->ren, t, &src, &dst);
        }
}

void Renderer::drawText(std::string_view text, const Rect& r, const TextStyle& st) {
    if (text.empty() || st.color.a <= 0) return;
    int px = int(std::lround(st.size));
    if (px < 1) return;
    int col = int(st.align) % 3, row = int(st.align) / 3;
    const TextCache::Entry& e = d_->text->get(text, px, st.bold, st.wrap ? std::max(int(r.w), 1) : 0, col);
    if (!e.texture) return;
    float x = col == 0 ? r.x : col == 1 ? r.x + (r.w - e.w) / 2 : r.x + r.w - e.w;
    float y = row == 0 ? r.y : row == 1 ? r.y + (r.h - e.h) / 2 : r.y + r.h - e.h;
    SDL_SetTextureColorMod(e.texture, to8(st.color.r), to8(st.color.g), to8(st.color.b));
    SDL_SetTextureAlphaMod(e.texture, to8(st.color.a));
    SDL_FRect dst{std::round(x), std::round(y), float(e.w), float(e.h)};
    SDL_RenderCopyF(d_->ren, e.texture, nullptr, &dst);
}

Vec2 Renderer::measureText(std::string_view text, float px, bool bold) {
    return d_->text->measure(text, std::max(int(std::lround(px)), 1), bold);
}

}  // namespace pz
