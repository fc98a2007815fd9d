#include "platform/scene/loader.h"

#include <filesystem>
#include <map>
#include <set>

#include "platform/engine/layers.h"
#include "platform/engine/log.h"
#include "platform/engine/outside_text.h"
#include "platform/scene/asset_path.h"

namespace pz {
namespace {
namespace fs = std::filesystem;

const json* member(const json& node, const char* key) {
    auto it = node.find(key);
    return it == node.end() ? nullptr : &*it;
}

void checkKeys(const json& node, ReadContext& ctx) {
    static const char* known[] = {"name",     "tag",        "layer",    "active",
                                  "position", "rotation",   "scale",    "keepAcrossLoads",
                                  "template", "components", "children", "comment"};
    for (auto& [k, v] : node.items()) {
        bool ok = false;
        for (const char* n : known) ok = ok || k == n;
        if (!ok) {
            ctx.fieldName = k;
            ctx.fail("unknown entity property");
        }
    }
}

Component* findOfType(Entity& e, const ComponentType& t) {
    for (auto& c : e.components())
        if (Registry::get().find(*c) == &t) return c.get();
    return nullptr;
}

void readComponents(Entity& e, const json& list, ReadContext& ctx) {
    if (!list.is_array()) {
        ctx.fieldName = "components";
        ctx.fail("expected an array");
    }
    for (auto& cn : list) {
        ctx.fieldName = "";
        if (!cn.is_object() || !cn.contains("type") || !cn["type"].is_string()) {
            ctx.fieldName = "components";
            ctx.fail("each component needs a \"type\"");
        }
        std::string type = cn["type"].get<std::string>();
        const ComponentType* t = Registry::get().find(type);
        if (!t) ctx.fail("unknown component \"" + type + "\"");
        // A template instance's component of the same type is overridden, not doubled.
        Component* c = findOfType(e, *t);
        if (!c) c = &e.attach(t->create());
        for (auto& [k, v] : cn.items()) {
            if (k == "type" || k == "fields" || k == "comment") continue;
            if (k == "enabled") {
                ctx.fieldName = type + ".enabled";
                if (!v.is_boolean()) ctx.fail("expected true or false");
                c->setEnabled(v.get<bool>());
                continue;
            }
            ctx.fieldName = type + "." + k;
            ctx.fail("unknown component property (fields go under \"fields\")");
        }
        if (auto* fields = member(cn, "fields")) {
            if (!fields->is_object()) {
                ctx.fieldName = type;
                ctx.fail("\"fields\" must be an object");
            }
            for (auto& [name, value] : fields->items()) {
                ctx.fieldName = type + "." + name;
                const FieldInfo* f = t->field(name);
                if (!f) ctx.fail("unknown field");
                f->read(*c, value, ctx);
            }
        }
        ctx.fieldName = "";
    }
}

void applyNode(Entity& e, const json& node, ReadContext& ctx) {
    auto prop = [&](const char* k) {
        ctx.fieldName = k;
        return member(node, k);
    };
    if (auto* v = prop("tag")) {
        if (!v->is_string()) ctx.fail("expected a string");
        e.tag = v->get<std::string>();
    }
    if (auto* v = prop("layer")) {
        if (isIntIn(*v, 0, 31)) {
            e.layer = v->get<int>();
        } else if (v->is_string() && Layers::index(v->get<std::string>()) >= 0) {
            e.layer = Layers::index(v->get<std::string>());
        } else {
            ctx.fail("unknown layer " + shown(*v));
        }
    }
    if (auto* v = prop("position")) Codec<Vec2>::read(e.transform.localPosition, *v, ctx);
    if (auto* v = prop("rotation")) Codec<float>::read(e.transform.localRotation, *v, ctx);
    if (auto* v = prop("scale")) Codec<Vec2>::read(e.transform.localScale, *v, ctx);
    if (auto* v = prop("keepAcrossLoads")) Codec<bool>::read(e.keepAcrossLoads, *v, ctx);
    if (auto* v = prop("active")) {
        if (!v->is_boolean()) ctx.fail("expected true or false");
        e.setActive(v->get<bool>());
    }
    ctx.fieldName = "";
    if (auto* v = member(node, "components")) readComponents(e, *v, ctx);
    if (auto* v = member(node, "children")) {
        if (!v->is_array()) {
            ctx.fieldName = "children";
            ctx.fail("expected an array");
        }
        std::string here = ctx.entityPath;
        for (auto& ch : *v) {
            // A child named like an existing one (from a template) is an override of it.
            Entity* existing = nullptr;
            if (ch.is_object() && ch.contains("name") && ch["name"].is_string() && !ch.contains("template"))
                existing = e.child(ch["name"].get<std::string>());
            if (existing) {
                ctx.entityPath = here + "/" + existing->name;
                checkKeys(ch, ctx);
                applyNode(*existing, ch, ctx);
            } else {
                buildEntity(ch, ctx, &e);
            }
            ctx.entityPath = here;
        }
    }
}

}  // namespace

json readJsonFile(const std::string& path) {
    std::string text, err;
    if (!readCapped(path, kMaxDataFileBytes, text, err)) throw LoadError(err);
    json doc;
    try {
        doc = json::parse(text);
    } catch (const json::exception& e) {  // syntax errors, and numbers past double (1e400)
        // The parser quotes what it last read, which can be the whole file.
        std::string what = e.what();
        if (what.size() > 300) what = what.substr(0, 297) + "...";
        throw LoadError(path + ": not valid JSON: " + validUtf8(what));
    }
    if (int depth = nestingDepth(doc); depth > kMaxJsonDepth)
        throw LoadError(path + ": nested " + std::to_string(depth) + " levels deep, more than " +
                        std::to_string(kMaxJsonDepth));
    return doc;
}

void checkTopLevel(const json& doc, const std::string& file, std::initializer_list<const char*> keys) {
    std::string shape;
    for (const char* k : keys) shape += std::string(shape.empty() ? "" : ", ") + "\"" + k + "\"";
    if (!doc.is_object()) throw LoadError(file + ": expected a JSON object with " + shape);
    auto v = doc.find("version");
    if (v == doc.end()) throw LoadError(file + ": no \"version\"");
    if (!isIntIn(*v, kDataFileVersion, kDataFileVersion))
        throw LoadError(file + ": \"version\" " + shown(*v) + " is not " + std::to_string(kDataFileVersion) +
                        ", the version this game reads");
    for (auto& [k, val] : doc.items()) {
        bool known = k == "version" || k == "comment";
        for (const char* n : keys) known = known || k == n;
        if (!known) throw LoadError(file + ": unknown top-level key \"" + k + "\" (expected " + shape + ")");
    }
}

int nestingDepth(const json& doc) {
    // Iterative: the point is to refuse what would overflow a recursive walk.
    int deepest = 0;
    std::vector<std::pair<const json*, int>> todo{{&doc, 1}};
    while (!todo.empty()) {
        auto [j, d] = todo.back();
        todo.pop_back();
        if (!j->is_structured()) continue;
        deepest = std::max(deepest, d);
        if (d > kMaxJsonDepth) return d;
        for (auto& child : *j) todo.push_back({&child, d + 1});
    }
    return deepest;
}

void checkFields(Entity& root, ReadContext& ctx) {
    for (const auto& comp : root.components()) {
        const Component& c = *comp;
        const ComponentType* t = Registry::get().find(c);
        if (!t) continue;
        for (const FieldInfo& f : t->fields) {
            if (!f.check) continue;
            std::string wrong = f.check(c);
            if (wrong.empty()) continue;
            ctx.entityPath = root.path();
            ctx.fieldName = t->name + "." + f.name;
            ctx.fail(wrong);
        }
    }
    for (const EntityRef& ch : root.children())
        if (Entity* e = ch.get()) checkFields(*e, ctx);
}

Entity& buildEntity(const json& node, ReadContext& ctx, Entity* parent) {
    std::string parentPath = ctx.entityPath;
    if (!node.is_object()) ctx.fail("an entity must be a JSON object");
    struct Deeper {
        int& d;
        explicit Deeper(int& x) : d(++x) {}
        ~Deeper() { --d; }
    } deeper(ctx.depth);
    if (ctx.depth > kMaxEntityDepth) {
        ctx.fieldName = "children";
        ctx.fail("entities nested more than " + std::to_string(kMaxEntityDepth) + " deep");
    }
    if (++ctx.entities > kMaxEntitiesPerFile)
        ctx.fail("more than " + std::to_string(kMaxEntitiesPerFile) + " entities in one file, templates included");
    std::string name = "Entity";
    if (auto* n = member(node, "name")) {
        if (!n->is_string()) {
            ctx.fieldName = "name";
            ctx.fail("expected a string");
        }
        name = n->get<std::string>();
    }
    ctx.entityPath = parentPath.empty() ? name : parentPath + "/" + name;
    ctx.fieldName = "";
    checkKeys(node, ctx);

    Entity* e = nullptr;
    if (auto* t = member(node, "template")) {
        ctx.fieldName = "template";
        if (!t->is_string()) ctx.fail("expected a template name");
        const Template* tmpl = nullptr;
        try {
            tmpl = &Templates::get(t->get<std::string>());
        } catch (const LoadError& err) {
            ctx.fail(err.what());
        }
        // The template's own references are relative to its root.
        ReadContext inner;
        inner.file = tmpl->file;
        inner.depth = ctx.depth - 1;
        e = &buildEntity(tmpl->root, inner, parent);
        try {
            inner.fileRoot = e;
            inner.resolveAll();
            // A template's entities count against the file that uses it.
            ctx.entities += inner.entities - 1;
            if (ctx.entities > kMaxEntitiesPerFile)
                ctx.fail("more than " + std::to_string(kMaxEntitiesPerFile) +
                         " entities in one file, templates included");
        } catch (...) {
            Engine::get().destroyImmediate(*e);
            throw;
        }
        ctx.fieldName = "";
    } else {
        e = &Engine::get().createEntity(name, parent);
    }
    // A broken entity leaves nothing of itself behind, in the scene or under `parent`.
    try {
        e->name = name;
        applyNode(*e, node, ctx);
    } catch (...) {
        Engine::get().destroyImmediate(*e);
        throw;
    }
    ctx.entityPath = parentPath;
    return *e;
}

namespace {
MapBuilder& mapBuilder() {
    static MapBuilder b;
    return b;
}
}  // namespace

void setMapBuilder(MapBuilder b) { mapBuilder() = std::move(b); }

std::vector<Entity*> buildSceneFile(const std::string& file) {
    json doc = readJsonFile(file);
    ReadContext ctx;
    ctx.file = file;
    checkTopLevel(doc, file, {"entities", "scene", "map"});  // "scene": the name a dump was taken in
    if (!doc.contains("entities") || !doc["entities"].is_array())
        throw LoadError(file + ": expected {\"version\": 1, \"entities\": [...]}");
    std::vector<Entity*> roots;
    ctx.sceneRoots = &roots;
    std::map<std::string, Entity*> byPath;  // the flat form written by dumpScene()
    Entity* mapRoot = nullptr;
    std::string mapFile;  // what the map's entities hold is the map's, and their checks name it
    try {
        // The map first: the scene's entities may name what it spawned.
        if (auto* m = member(doc, "map")) {
            ctx.entityPath = "";
            ctx.fieldName = "map";
            if (!m->is_string()) ctx.fail("expected a map path under assets/");
            if (!mapBuilder()) ctx.fail("this build cannot read maps");
            mapRoot = &mapBuilder()(m->get<std::string>(), ctx);
            roots.push_back(mapRoot);
            mapFile = assetPath(m->get<std::string>());
            ctx.fieldName = "";
        }
        for (auto& node : doc["entities"]) {
            if (!node.is_object() || !node.contains("path")) {
                roots.push_back(&buildEntity(node, ctx, nullptr));
                continue;
            }
            json n = node;
            std::string path = n["path"].is_string() ? n["path"].get<std::string>() : std::string();
            size_t slash = path.rfind('/');
            Entity* parent = nullptr;
            if (slash != std::string::npos) {
                auto it = byPath.find(path.substr(0, slash));
                ctx.entityPath = path;
                if (it == byPath.end()) ctx.fail("its parent is not listed before it");
                parent = it->second;
            }
            ctx.entityPath = slash == std::string::npos ? "" : path.substr(0, slash);
            if (n.contains("localPosition")) n["position"] = n["localPosition"];
            for (const char* k : {"path", "activeInHierarchy", "localPosition"}) n.erase(k);
            Entity& e = buildEntity(n, ctx, parent);
            byPath[path] = &e;
            if (!parent) roots.push_back(&e);
        }
        ctx.resolveAll();
        for (Entity* r : roots) {
            ctx.file = r == mapRoot ? mapFile : file;
            checkFields(*r, ctx);
        }
    } catch (...) {
        Engine::get().destroyImmediate(roots);
        throw;
    }
    return roots;
}

}  // namespace pz
