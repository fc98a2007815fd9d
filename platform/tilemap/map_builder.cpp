#include "platform/tilemap/map_builder.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>

#include "platform/engine/layers.h"
#include "platform/physics/box_collider2d.h"
#include "platform/scene/asset_path.h"
#include "platform/tilemap/internal/map_objects.h"
#include "platform/tilemap/map_layers.h"
#include "platform/tilemap/solid_merge.h"

namespace pz {
namespace fs = std::filesystem;
namespace {

struct Surface {
    SDL_Surface* s = nullptr;
    Surface() = default;
    explicit Surface(SDL_Surface* x) : s(x) {}
    Surface(const Surface&) = delete;
    ~Surface() {
        if (s) SDL_FreeSurface(s);
    }
    SDL_Surface* release() {
        SDL_Surface* x = s;
        s = nullptr;
        return x;
    }
};

SDL_Surface* loadImage(const std::string& file, const std::string& context) {
    SDL_Surface* raw = IMG_Load(file.c_str());
    if (!raw) throw LoadError(context + ": cannot load the image " + file + " (" + IMG_GetError() + ")");
    SDL_Surface* conv = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(raw);
    if (!conv) throw LoadError(context + ": cannot convert the image " + file);
    SDL_SetSurfaceBlendMode(conv, SDL_BLENDMODE_NONE);
    return conv;
}

// Copies one tile from the atlas into the chunk, mirrored as its flip bits say.
void blitTile(SDL_Surface* atlas, const TiledTileset& ts, int local, uint32_t flags, SDL_Surface* dst, int dx, int dy) {
    int col = local % ts.columns, row = local / ts.columns;
    int sx = ts.margin + col * (ts.tileWidth + ts.spacing), sy = ts.margin + row * (ts.tileHeight + ts.spacing);
    bool fh = flags & kTiledFlipH, fv = flags & kTiledFlipV, fd = flags & kTiledFlipD;
    if (!fh && !fv && !fd) {
        SDL_Rect src{sx, sy, ts.tileWidth, ts.tileHeight}, at{dx, dy, ts.tileWidth, ts.tileHeight};
        SDL_BlitSurface(atlas, &src, dst, &at);
        return;
    }
    auto* sp = static_cast<const uint8_t*>(atlas->pixels);
    auto* dp = static_cast<uint8_t*>(dst->pixels);
    for (int y = 0; y < ts.tileHeight; ++y)
        for (int x = 0; x < ts.tileWidth; ++x) {
            int u = x, v = y;
            if (fd) std::swap(u, v);
            if (fh) u = ts.tileWidth - 1 - u;
            if (fv) v = ts.tileHeight - 1 - v;
            if (sx + u >= atlas->w || sy + v >= atlas->h || dx + x >= dst->w || dy + y >= dst->h) continue;
            uint32_t px;
            std::memcpy(&px, sp + (sy + v) * atlas->pitch + (sx + u) * 4, 4);
            std::memcpy(dp + (dy + y) * dst->pitch + (dx + x) * 4, &px, 4);
        }
}

std::vector<std::string> splitList(const std::string& s) {
    std::vector<std::string> out;
    std::stringstream ss(s);
    std::string item;
    while (std::getline(ss, item, ',')) {
        size_t a = item.find_first_not_of(' '), b = item.find_last_not_of(' ');
        if (a != std::string::npos) out.push_back(item.substr(a, b - a + 1));
    }
    return out;
}

// An "int" property may hold any int, which a float cannot carry back: the order is kept to
// what draws the same.
int sortingOrderOf(const TiledLayer& l, int def) {
    return int(std::clamp(floatProperty(l.properties, "sortingOrder", float(def)), -1e6f, 1e6f));
}

int layerIndex(const std::string& name, const std::string& context) {
    int i = Layers::index(name);
    if (i < 0) throw LoadError(context + ": unknown physics layer \"" + name + "\"");
    return i;
}

// What a tile layer's chunks are baked from: its tiles and the atlases they use.
struct LayerArt {
    struct Atlas {
        TiledTileset set;
        std::shared_ptr<Surface> image;
    };
    std::map<int, Atlas> atlases;  // by first gid
    std::vector<uint32_t> data;
    int width = 0, tileWidth = 0, tileHeight = 0;
    float mapPpu = 1;

    const Atlas* atlasOf(uint32_t gid) const {
        auto it = atlases.upper_bound(int(gid));
        if (it == atlases.begin()) return nullptr;
        return &std::prev(it)->second;
    }

    // The chunk at `ppu` screen pixels a unit: each tile scaled on its own into whole-pixel
    // cells shared by its neighbours, so a chunk at the view's scale draws as a plain copy.
    std::shared_ptr<Sprite> bake(const TileLayer::Chunk& c, float ppu) const {
        float k = ppu / mapPpu;  // screen pixels per map pixel
        auto edge = [](int i, int size, float k) { return int(std::lround(float(i * size) * k)); };
        int W = std::max(edge(c.w, tileWidth, k), 1), H = std::max(edge(c.h, tileHeight, k), 1);
        Surface out(SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_ARGB8888));
        Surface cell(SDL_CreateRGBSurfaceWithFormat(0, tileWidth, tileHeight, 32, SDL_PIXELFORMAT_ARGB8888));
        if (!out.s || !cell.s) return nullptr;
        SDL_SetSurfaceBlendMode(cell.s, SDL_BLENDMODE_NONE);
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x) {
                uint32_t raw = data[size_t(c.y + y) * size_t(width) + size_t(c.x + x)];
                uint32_t gid = raw & kTiledGidMask;
                const Atlas* a = gid ? atlasOf(gid) : nullptr;
                if (!a) continue;
                SDL_Rect to{edge(x, tileWidth, k), edge(y, tileHeight, k), 0, 0};
                to.w = edge(x + 1, tileWidth, k) - to.x;
                to.h = edge(y + 1, tileHeight, k) - to.y;
                if (to.w <= 0 || to.h <= 0) continue;
                if (to.w == tileWidth && to.h == tileHeight) {
                    blitTile(a->image->s, a->set, int(gid) - a->set.firstgid, raw, out.s, to.x, to.y);
                    continue;
                }
                blitTile(a->image->s, a->set, int(gid) - a->set.firstgid, raw, cell.s, 0, 0);
                SDL_SoftStretchLinear(cell.s, nullptr, out.s, &to);
            }
        return std::shared_ptr<Sprite>(Sprite::adopt(out.release(), ppu));
    }
};

// What a reload of the same map (a death, a restart) need not make again: the decoded
// images and the built chunks. A map or tileset that changed on disk is read afresh.
struct Cache {
    std::map<std::string, std::shared_ptr<Surface>> images;
    std::map<std::string, std::shared_ptr<Sprite>> backdrops;
    std::string mapFile;
    std::vector<fs::file_time_type> mapTimes;                     // the map's, then each tileset's
    std::map<std::string, std::vector<TileLayer::Chunk>> chunks;  // by layer path, none baked
    std::map<std::string, std::function<std::shared_ptr<Sprite>(const TileLayer::Chunk&, float)>> bakers;
};
Cache& cache() {
    static Cache c;
    return c;
}

struct Builder {
    const TiledMap& map;
    ReadContext& ctx;
    Entity& root;
    std::map<int, std::string> objectPaths;  // Tiled object id → entity path
    bool fromCache = false;

    // A tileset's image, checked against what the .tsj says of it: its errors name the .tsj.
    std::shared_ptr<Surface> atlasImage(const TiledTileset& ts) {
        const std::string context = ts.file + ": \"image\"";
        auto& s = cache().images[ts.imageFile];
        if (!s) s = std::make_shared<Surface>(loadImage(ts.imageFile, context));
        const int w = s->s->w, h = s->s->h;
        if ((ts.imageWidth && ts.imageWidth != w) || (ts.imageHeight && ts.imageHeight != h))
            throw LoadError(ts.file + ": \"imagewidth\" and \"imageheight\" say " + std::to_string(ts.imageWidth) +
                            "x" + std::to_string(ts.imageHeight) + ", but the image " + ts.imageFile + " is " +
                            std::to_string(w) + "x" + std::to_string(h));
        // Without declared sizes, the tiles must still lie inside the image itself.
        const long long rows = (ts.tileCount + ts.columns - 1) / ts.columns;
        if (ts.margin + ts.columns * (long long)(ts.tileWidth + ts.spacing) - ts.spacing > w ||
            ts.margin + rows * (ts.tileHeight + ts.spacing) - ts.spacing > h)
            throw LoadError(ts.file + ": " + std::to_string(ts.columns) + " columns and " + std::to_string(rows) +
                            " rows of " + std::to_string(ts.tileWidth) + "x" + std::to_string(ts.tileHeight) +
                            " tiles do not fit the image " + ts.imageFile + " (" + std::to_string(w) + "x" +
                            std::to_string(h) + ")");
        return s;
    }

    void tiles(const TiledLayer& l, Entity& e, int order) {
        std::string context = where(map, l.path);
        auto& tl = e.addComponent<TileLayer>();
        tl.sortingOrder = sortingOrderOf(l, order);
        tl.opacity = l.opacity;
        float ppu = map.pixelsPerUnit();
        e.transform.localPosition = {l.offsetX / ppu, -l.offsetY / ppu};
        int tw = map.tileWidth, th = map.tileHeight;
        if (fromCache) {
            tl.chunks = cache().chunks[l.path];
            tl.bake = cache().bakers[l.path];
            solids(l, e, context);
            return;
        }
        // One pass over the tiles: which chunks hold any, and the atlases they use (loaded now,
        // so a missing image fails the load). The pictures are baked when first seen.
        auto art = std::make_shared<LayerArt>();
        art->width = l.width;
        art->tileWidth = tw;
        art->tileHeight = th;
        art->mapPpu = ppu;
        art->data = l.data;
        for (int cy = 0; cy < l.height; cy += kChunkTiles)
            for (int cx = 0; cx < l.width; cx += kChunkTiles) {
                int w = std::min(kChunkTiles, l.width - cx), h = std::min(kChunkTiles, l.height - cy);
                bool any = false;
                for (int y = cy; y < cy + h; ++y)
                    for (int x = cx; x < cx + w; ++x) {
                        uint32_t gid = l.data[size_t(y) * size_t(l.width) + size_t(x)] & kTiledGidMask;
                        if (!gid) continue;
                        any = true;
                        const TiledTileset* ts = map.tilesetOf(gid);
                        if (!art->atlases.count(ts->firstgid)) art->atlases[ts->firstgid] = {*ts, atlasImage(*ts)};
                    }
                if (!any) continue;  // an empty chunk draws nothing
                TileLayer::Chunk c;
                c.x = cx;
                c.y = cy;
                c.w = w;
                c.h = h;
                c.center = map.toWorld((cx + w / 2.f) * tw, (cy + h / 2.f) * th);
                c.size = {w * tw / ppu, h * th / ppu};
                tl.chunks.push_back(std::move(c));
            }
        tl.bake = [art](const TileLayer::Chunk& c, float ppu) { return art->bake(c, ppu); };
        cache().chunks[l.path] = tl.chunks;
        cache().bakers[l.path] = tl.bake;
        solids(l, e, context);
    }

    void solids(const TiledLayer& l, Entity& e, const std::string& context) {
        bool layerSolid = boolProperty(l.properties, "solid", false);
        auto solid = [&](int x, int y) {
            uint32_t gid = l.data[size_t(y) * size_t(l.width) + size_t(x)] & kTiledGidMask;
            if (!gid) return false;
            if (layerSolid) return true;
            const TiledTileset* ts = map.tilesetOf(gid);
            return ts && ts->tileSolid(int(gid) - ts->firstgid);
        };
        std::vector<TileRect> boxes = mergeSolidTiles(l.width, l.height, solid);
        if (boxes.empty()) return;
        e.tag = stringProperty(l.properties, "tag", "Ground");
        e.layer = layerIndex(stringProperty(l.properties, "layer", "Ground"), context);
        float ppu = map.pixelsPerUnit();
        float friction = floatProperty(l.properties, "friction", 0.4f);
        for (const TileRect& b : boxes) {
            auto& box = e.addComponent<BoxCollider2D>();
            box.size = {b.w * map.tileWidth / ppu, b.h * map.tileHeight / ppu};
            box.offset = map.toWorld((b.x + b.w / 2.f) * map.tileWidth, (b.y + b.h / 2.f) * map.tileHeight);
            box.friction = friction;
        }
        for (const std::string& type : splitList(stringProperty(l.properties, "components", ""))) {
            const ComponentType* t = Registry::get().find(type);
            if (!t) throw LoadError(context + ": property \"components\": unknown component \"" + type + "\"");
            e.attach(t->create());
        }
    }

    void objects(const TiledLayer& l, Entity& e) {
        for (const TiledObject& o : l.objects) {
            if (o.cls.empty()) continue;  // a designer's note or shape: nothing to spawn
            std::string context = where(map, l.path, &o);
            try {
                Templates::get(o.cls);
            } catch (const LoadError& err) {
                throw LoadError(context + ": class \"" + o.cls + "\" names no template (" + err.what() + ")");
            }
            json node = objectNode(map, objectPaths, l, o);
            if (node.contains("components"))
                for (auto& c : node["components"])
                    for (auto& [f, v] : c["fields"].items())
                        if (v.is_string() && v.get<std::string>().rfind("#missing object ", 0) == 0)
                            throw LoadError(context + ": property \"" + c["type"].get<std::string>() + "." + f +
                                            "\": " + v.get<std::string>().substr(1));
            std::string saved = ctx.file;
            ctx.file = map.file;
            ctx.entityPath = e.path();
            try {
                buildEntity(node, ctx, &e);
            } catch (const LoadError& err) {
                ctx.file = saved;
                throw LoadError(context + ": " + err.what());
            }
            ctx.file = saved;
        }
    }

    void image(const TiledLayer& l, Entity& e, int order) {
        std::string context = where(map, l.path);
        auto& pi = e.addComponent<ParallaxImage>();
        float ppu = map.pixelsPerUnit();
        // An image may have its own scale (backdrops drawn at a coarser size than the tiles).
        float scale = floatProperty(l.properties, "pixelsPerUnit", ppu);
        auto& img = cache().backdrops[l.imageFile + "@" + std::to_string(scale)];
        if (!img) img = Sprite::adopt(loadImage(l.imageFile, context), scale);
        pi.image = img;
        pi.sortingOrder = sortingOrderOf(l, order);
        pi.parallax = {l.parallaxX, l.parallaxY};
        pi.parallaxOrigin = map.toWorld(floatProperty(map.properties, "parallaxoriginx", 0),
                                        floatProperty(map.properties, "parallaxoriginy", 0));
        pi.topLeft = map.toWorld(l.offsetX, l.offsetY);
        pi.repeatX = l.repeatX;
        pi.repeatY = l.repeatY;
        pi.opacity = l.opacity;
    }

    void build() {
        std::error_code ec;
        std::vector<fs::file_time_type> t{fs::last_write_time(map.file, ec)};
        for (const TiledTileset& ts : map.tilesets)
            if (!ec) t.push_back(fs::last_write_time(ts.file, ec));
        Cache& c = cache();
        fromCache = !ec && c.mapFile == map.file && c.mapTimes == t;
        if (!fromCache) {
            c.mapFile.clear();  // valid again only once this build has succeeded
            c.chunks.clear();
            c.bakers.clear();
        }
        // Object paths first, so a property may name an object of a later layer.
        for (const TiledLayer& l : map.layers) {
            if (l.kind != TiledLayer::Objects) continue;
            for (const TiledObject& o : l.objects)
                objectPaths[o.id] =
                    "Map/" + l.name + "/" + (o.name.empty() ? o.cls + "_" + std::to_string(o.id) : o.name);
        }
        int order = -100;  // below the scene's sprites (order 0) unless a layer says otherwise
        for (const TiledLayer& l : map.layers) {
            Entity& e = Engine::get().createEntity(l.name, &root);
            if (!l.visible) e.setActive(false);
            switch (l.kind) {
            case TiledLayer::Tiles:
                tiles(l, e, order);
                break;
            case TiledLayer::Objects:
                objects(l, e);
                break;
            case TiledLayer::Image:
                image(l, e, order);
                break;
            case TiledLayer::Group:
                break;
            }
            ++order;
        }
        if (!fromCache && !ec) {
            c.mapFile = map.file;
            c.mapTimes = t;
        }
    }
};

}  // namespace

Entity& buildTiledMap(const TiledMap& map, ReadContext& ctx) {
    Entity& root = Engine::get().createEntity("Map");
    std::string file = ctx.file, path = ctx.entityPath, field = ctx.fieldName;
    try {
        Builder b{map, ctx, root, {}};
        b.build();
    } catch (...) {
        Engine::get().destroyImmediate(root);
        throw;
    }
    ctx.file = file;
    ctx.entityPath = path;
    ctx.fieldName = field;
    return root;
}

Entity& buildTiledMap(const std::string& mapPath, ReadContext& ctx) {
    std::string full;
    try {
        full = assetPath(mapPath);
    } catch (const AssetPathError& e) {
        ctx.fail(e.what());
    }
    TiledMap map = readTiledMap(full);
    return buildTiledMap(map, ctx);
}

void clearTiledMapCache() { cache() = Cache{}; }

void registerTiledMaps() {
    setMapBuilder([](const std::string& mapPath, ReadContext& ctx) -> Entity& { return buildTiledMap(mapPath, ctx); });
}

}  // namespace pz
