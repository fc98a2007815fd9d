#include "platform/render/sprite.h"
#include <algorithm>

#include <SDL.h>
#include <SDL_image.h>

#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "platform/engine/log.h"
#include "platform/scene/asset_path.h"

namespace pz {
namespace {

uint64_t nextId = 1;
std::function<void(uint64_t)>& destroyedHook() {
    static std::function<void(uint64_t)> h;
    return h;
}

struct SpriteMeta {
    float ppu = 100;
    Vec2 pivot{0.5f, 0.5f};
    std::array<int, 4> border{0, 0, 0, 0};
};

struct MetaFile {
    std::string root;
    SpriteMeta defaults;
    std::map<std::string, SpriteMeta> sprites;
};

SpriteMeta readMeta(const nlohmann::json& j, SpriteMeta base, const std::string& where) {
    if (!j.is_object()) throw std::runtime_error(where + ": expected an object");
    if (j.contains("pixelsPerUnit")) {
        if (!j["pixelsPerUnit"].is_number() || j["pixelsPerUnit"].get<float>() <= 0)
            throw std::runtime_error(where + ".pixelsPerUnit: expected a positive number");
        base.ppu = j["pixelsPerUnit"].get<float>();
    }
    if (j.contains("pivot")) {
        auto& p = j["pivot"];
        if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number())
            throw std::runtime_error(where + ".pivot: expected [x, y]");
        base.pivot = {p[0].get<float>(), p[1].get<float>()};
    }
    if (j.contains("border")) {
        auto& b = j["border"];
        if (!b.is_array() || b.size() != 4)
            throw std::runtime_error(where + ".border: expected [left, bottom, right, top]");
        for (int i = 0; i < 4; ++i) {
            if (!b[i].is_number_integer() || b[i].get<int>() < 0)
                throw std::runtime_error(where + ".border: expected four whole pixel counts");
            base.border[i] = b[i].get<int>();
        }
    }
    return base;
}

// sprites.json is read once per assets folder.
const MetaFile& metaFile() {
    static MetaFile cached;
    static bool loaded = false;
    const std::string& root = Assets::root();
    if (loaded && cached.root == root) return cached;
    MetaFile m;
    m.root = root;
    std::string path = Assets::fullPath("sprites/sprites.json");
    std::ifstream in(path, std::ios::binary);
    if (in) {
        nlohmann::json doc;
        try {
            doc = nlohmann::json::parse(in);
        } catch (const nlohmann::json::parse_error& e) {
            throw std::runtime_error(path + ": not valid JSON: " + e.what());
        }
        const std::string file = "sprites/sprites.json";
        if (doc.contains("defaults")) m.defaults = readMeta(doc["defaults"], m.defaults, file + ": defaults");
        if (doc.contains("sprites")) {
            if (!doc["sprites"].is_object()) throw std::runtime_error(file + ": sprites: expected an object");
            for (auto& [k, v] : doc["sprites"].items()) m.sprites[k] = readMeta(v, m.defaults, file + ": sprites." + k);
        }
    }
    cached = std::move(m);
    loaded = true;
    return cached;
}

// A PNG's size from its header (signature, then the IHDR chunk first); false when the bytes
// are not a PNG or do not end with its closing chunk (cut short).
bool pngSize(const std::vector<unsigned char>& b, int& w, int& h) {
    static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (b.size() < 33 || !std::equal(sig, sig + 8, b.begin()) || std::string(b.begin() + 12, b.begin() + 16) != "IHDR")
        return false;
    static const unsigned char iend[12] = {0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xAE, 0x42, 0x60, 0x82};
    if (!std::equal(iend, iend + 12, b.end() - 12)) return false;
    auto be32 = [&](size_t at) {
        return uint32_t(b[at]) << 24 | uint32_t(b[at + 1]) << 16 | uint32_t(b[at + 2]) << 8 | uint32_t(b[at + 3]);
    };
    uint32_t pw = be32(16), ph = be32(20);
    // PNG allows 2^31 - 1; a sprite's pixels must also fit SDL's int pitch.
    if (pw == 0 || ph == 0 || pw > (1u << 14) || ph > (1u << 14)) return false;
    w = int(pw);
    h = int(ph);
    return true;
}

// Decodes image bytes into an ARGB8888 surface; null with SDL's or SDL_image's reason in `why`.
SDL_Surface* decode(const std::vector<unsigned char>& bytes, std::string& why) {
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    SDL_Surface* raw = rw ? IMG_Load_RW(rw, 1) : nullptr;
    if (!raw) {
        why = IMG_GetError();
        return nullptr;
    }
    SDL_Surface* conv = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(raw);
    if (!conv) why = SDL_GetError();
    return conv;
}

}  // namespace

Sprite::Sprite() : id_(nextId++) {}

void* Sprite::pixels() const {
    if (surface_ || png_.empty() || broken_) return surface_;
    std::string why;
    SDL_Surface* s = decode(png_, why);
    if (s && (s->w != width || s->h != height)) {
        why = "decoded at " + std::to_string(s->w) + "x" + std::to_string(s->h) + ", its header says " +
              std::to_string(width) + "x" + std::to_string(height);
        SDL_FreeSurface(s);
        s = nullptr;
    }
    if (!s) {
        broken_ = true;
        Log::write("render: cannot decode the image " + file + " (" + why + "); it is not drawn");
    }
    surface_ = s;
    return surface_;
}

size_t Sprite::dropPixels() const {
    if (!surface_ || png_.empty()) return 0;
    auto* s = static_cast<SDL_Surface*>(surface_);
    size_t bytes = size_t(s->pitch) * size_t(s->h);
    SDL_FreeSurface(s);
    surface_ = nullptr;
    return bytes;
}

bool Sprite::opaque() const {
    if (opaque_ < 0) {
        auto* surf = static_cast<SDL_Surface*>(pixels());
        bool all = surf != nullptr;
        if (surf) SDL_LockSurface(surf);
        for (int y = 0; all && y < height; ++y) {
            auto* row =
                reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surf->pixels) + size_t(y) * surf->pitch);
            for (int x = 0; x < width; ++x)
                if ((row[x] >> 24) != 0xFF) {
                    all = false;
                    break;
                }
        }
        if (surf) SDL_UnlockSurface(surf);
        opaque_ = all ? 1 : 0;
    }
    return opaque_ == 1;
}

Sprite::~Sprite() {
    if (destroyedHook()) destroyedHook()(id_);
    if (surface_) SDL_FreeSurface(static_cast<SDL_Surface*>(surface_));
}

void Sprite::setDestroyedHook(std::function<void(uint64_t)> hook) { destroyedHook() = std::move(hook); }

std::unique_ptr<Sprite> Sprite::load(const std::string& rel) {
    std::string full = assetPath(rel);
    std::ifstream in(full, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof()) bytes.clear();
    if (!in.is_open() || bytes.empty())
        throw std::runtime_error(rel + ": cannot load the image " + full + " (no such file or it is empty)");
    auto s = std::make_unique<Sprite>();
    if (pngSize(bytes, s->width, s->height)) {
        s->png_ = std::move(bytes);  // decoded at the first draw
    } else {
        // Not a PNG, or one whose header is wrong: decoded now, so a broken file fails the load.
        std::string why;
        SDL_Surface* conv = decode(bytes, why);
        if (!conv) throw std::runtime_error(rel + ": cannot load the image " + full + " (" + why + ")");
        s->surface_ = conv;
        s->width = conv->w;
        s->height = conv->h;
    }
    s->file = full;
    const MetaFile& meta = metaFile();
    SpriteMeta m = meta.defaults;
    const std::string prefix = "sprites/";
    if (rel.compare(0, prefix.size(), prefix) == 0) {
        auto it = meta.sprites.find(rel.substr(prefix.size()));
        if (it != meta.sprites.end()) m = it->second;
    }
    s->pixelsPerUnit = m.ppu;
    s->pivot = m.pivot;
    s->border = m.border;
    return s;
}

std::unique_ptr<Sprite> Sprite::adopt(void* sdlSurface, float ppu) {
    auto* raw = static_cast<SDL_Surface*>(sdlSurface);
    if (!raw) throw std::runtime_error("cannot make a sprite from no surface");
    SDL_Surface* surf = raw;
    if (raw->format->format != SDL_PIXELFORMAT_ARGB8888) {
        surf = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(raw);
        if (!surf) throw std::runtime_error(std::string("cannot convert a sprite surface: ") + SDL_GetError());
    }
    auto s = std::make_unique<Sprite>();
    s->surface_ = surf;
    s->width = surf->w;
    s->height = surf->h;
    s->pixelsPerUnit = ppu;
    return s;
}

std::unique_ptr<Sprite> Sprite::solid(int w, int h, Color c, float ppu) {
    auto s = std::make_unique<Sprite>();
    SDL_Surface* surf = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surf) throw std::runtime_error(std::string("cannot make a sprite surface: ") + SDL_GetError());
    auto to8 = [](float v) { return Uint8(clampf(v, 0, 1) * 255.f + 0.5f); };
    SDL_FillRect(surf, nullptr, SDL_MapRGBA(surf->format, to8(c.r), to8(c.g), to8(c.b), to8(c.a)));
    s->surface_ = surf;
    s->width = w;
    s->height = h;
    s->pixelsPerUnit = ppu;
    return s;
}

std::unique_ptr<Sprite> Sprite::fromPixels(int w, int h, const std::vector<uint32_t>& argb, float ppu) {
    if (w <= 0 || h <= 0 || argb.size() != size_t(w) * size_t(h))
        throw std::runtime_error("a sprite of " + std::to_string(w) + "x" + std::to_string(h) + " needs " +
                                 std::to_string(size_t(std::max(w, 0)) * size_t(std::max(h, 0))) + " pixels, got " +
                                 std::to_string(argb.size()));
    auto s = solid(w, h, {0, 0, 0, 0}, ppu);
    auto* surf = static_cast<SDL_Surface*>(s->surface_);
    for (int y = 0; y < h; ++y)
        std::copy_n(argb.data() + size_t(y) * size_t(w), w,
                    reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surf->pixels) + size_t(y) * surf->pitch));
    return s;
}

void Sprite::registerLoader() {
    static std::once_flag once;
    std::call_once(once, [] { Assets::setLoader<Sprite>([](const std::string& rel) { return Sprite::load(rel); }); });
}

}  // namespace pz
