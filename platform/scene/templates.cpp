// Templates: loaded once, checked by building them, and copied into the scene on request.
#include <filesystem>
#include <map>
#include <set>

#include "platform/engine/log.h"
#include "platform/engine/outside_text.h"
#include "platform/scene/asset_path.h"
#include "platform/scene/loader.h"

namespace pz {
namespace {
namespace fs = std::filesystem;

std::map<std::string, std::unique_ptr<Template>>& templateCache() {
    static std::map<std::string, std::unique_ptr<Template>> c;
    return c;
}
}  // namespace

// Returns the cached template, or reads, test-builds and caches it. It enters the cache after the
// test build succeeds, so a broken template is read again and throws again on the next request.
// Building can call back into this method through Codec<TemplateRef>::read, so a nested template
// is cached before the one that names it.
const Template& Templates::get(const std::string& name) {
    auto& cache = templateCache();
    if (auto it = cache.find(name); it != cache.end()) return *it->second;
    if (name.empty() || name.find("..") != std::string::npos || name[0] == '/')
        throw LoadError("template \"" + name + "\": not a template name");
    auto t = std::make_unique<Template>();
    t->name = name;
    try {
        t->file = assetPath("templates/" + name + ".json");
    } catch (const AssetPathError& e) {
        throw LoadError("template \"" + validUtf8(name) + "\": " + e.what());
    }
    json doc = readJsonFile(t->file);
    checkTopLevel(doc, t->file, {"entity"});
    if (!doc.contains("entity") || !doc["entity"].is_object())
        throw LoadError(t->file + ": expected {\"version\": 1, \"entity\": {...}}");
    // A template that (through its children) contains itself would never finish building.
    static std::set<std::string> building;
    // If A names B and B names A, the inner get("A") misses the cache, finds A still in the set
    // and throws. Done is declared after this test, so that inner call leaves the outer call's
    // mark in place.
    if (!building.insert(name).second) throw LoadError(t->file + ": the template contains itself");
    struct Done {
        const std::string& n;
        ~Done() { building.erase(n); }
    } done{name};
    t->root = doc["entity"];
    // Checked once by building it (components are never created) and freeing it.
    ReadContext ctx;
    ctx.file = t->file;
    Entity* probe = nullptr;
    try {
        probe = &buildEntity(t->root, ctx, nullptr);
        ctx.fileRoot = probe;
        ctx.resolveAll();
        checkFields(*probe, ctx);
    } catch (...) {
        if (probe) Engine::get().destroyImmediate(*probe);
        throw;
    }
    Engine::get().destroyImmediate(*probe);
    // Includes the counts of nested templates, which Codec<TemplateRef>::read adds to ctx.entities
    // during the build.
    t->entities = ctx.entities;
    const Template& ref = *t;
    cache[name] = std::move(t);
    return ref;
}

// TemplateRef holds a plain pointer to a cached template, so references read earlier must not be
// used after this.
void Templates::clear() { templateCache().clear(); }

void Codec<TemplateRef>::read(TemplateRef& v, const json& j, ReadContext& c) {
    if (j.is_null()) {
        v = {};
        return;
    }
    if (!j.is_string()) c.fail("expected a template name, got " + shown(j));
    try {
        v.tmpl = &Templates::get(j.get<std::string>());
        v.name = j.get<std::string>();
    } catch (const LoadError& e) {
        c.fail(e.what());
    }
    // What a field names, a component places: its copies count as the file's own entities.
    c.entities += v.tmpl->entities;
    // The count grows per field, not per distinct template: two fields naming a template of 40
    // entities add 80.
    if (c.entities > kMaxEntitiesPerFile)
        c.fail("more than " + std::to_string(kMaxEntitiesPerFile) + " entities in one file, templates included (" +
               v.tmpl->file + " holds " + std::to_string(v.tmpl->entities) + ")");
}

namespace {
// Position and rotation replace those stored in the node, while its scale stays. They are set
// before awaken, so components wake with their final placement.
Entity& place(Entity& e, Vec2 position, float rotation) {
    e.transform.setPosition(position);
    e.transform.setRotation(rotation);
    Engine::get().awaken(e);
    return e;
}

// Leaves the new tree unawakened; place does that. checkFields is not run here, since
// Templates::get has already run it on a template's tree.
Entity& buildDetached(const json& node, const std::string& file, Entity* parent) {
    ReadContext ctx;
    ctx.file = file;
    Entity& root = buildEntity(node, ctx, parent);
    ctx.fileRoot = &root;
    ctx.resolveAll();
    return root;
}

size_t treeSize(const Entity& e) {
    size_t n = 1;
    for (const EntityRef& c : e.children())
        if (const Entity* x = c.get()) n += treeSize(*x);
    return n;
}

// Past the run-time cap: an empty stand-in, so callers (which look for components and find
// none) need no error path of their own.
Entity* refusedOverCap(const std::string& what, size_t adding, Entity* parent) {
    const size_t live = Engine::get().entityCount();
    // Reaching the cap exactly is allowed: with room for 10, a tree of 10 is placed and one of 11
    // is refused.
    if (live + adding <= kMaxLiveEntities) return nullptr;
    static size_t refused = 0;
    // The counter is raised before the text is put together, so the log shows refusals 1, 1001,
    // 2001 and so on.
    if (refused++ % 1000 == 0)
        Log::write("instantiate: " + what + " not placed: the scene holds " + std::to_string(live) +
                   " entities, and at most " + std::to_string(kMaxLiveEntities) + " may live at once (" +
                   std::to_string(refused) + " refused so far)");
    Entity& e = Engine::get().createEntity(fs::path(what).stem().string(), parent);
    e.setActive(false);
    // Uses destroy, not destroyImmediate, because the caller still receives a reference to this
    // entity.
    Engine::get().destroy(e);
    return &e;
}
}  // namespace

Entity& instantiate(const Template& t, Vec2 position, float rotation, Entity* parent) {
    if (Entity* stand = refusedOverCap(t.file, size_t(t.entities), parent)) return *stand;
    return place(buildDetached(t.root, t.file, parent), position, rotation);
}

Entity& instantiate(const TemplateRef& t, Vec2 position, float rotation, Entity* parent) {
    if (!t.tmpl) throw LoadError("instantiate: empty template reference");
    return instantiate(*t.tmpl, position, rotation, parent);
}

// Copies by writing the entity to JSON and building from that, so whatever writeEntity leaves out,
// such as components of unregistered types and destroyed children, is absent from the copy.
Entity& instantiate(const Entity& original, Vec2 position, float rotation, Entity* parent) {
    if (Entity* stand = refusedOverCap("copy of " + original.path(), treeSize(original), parent)) return *stand;
    WriteContext w;
    w.subtreeRoot = &original;
    json node = writeEntity(original, w);
    return place(buildDetached(node, "copy of " + original.path(), parent), position, rotation);
}

}  // namespace pz
