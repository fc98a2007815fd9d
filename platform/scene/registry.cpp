#include "platform/scene/registry.h"

#include <cmath>
#include <limits>
#include <stdexcept>

#include "platform/engine/log.h"

namespace pz {

std::string shown(const json& j) {
    std::string s = j.dump(-1, ' ', false, json::error_handler_t::replace);
    if (s.size() > 60) s = s.substr(0, 57) + "...";
    return s;
}

bool isIntIn(const json& j, long long lo, long long hi) {
    if (j.is_number_unsigned()) return hi >= 0 && j.get<unsigned long long>() <= static_cast<unsigned long long>(hi);
    if (!j.is_number_integer()) return false;
    long long v = j.get<long long>();
    return v >= lo && v <= hi;
}

float readFloat(const json& j, ReadContext& c) {
    if (!j.is_number()) c.fail("expected a number, got " + shown(j));
    double v = j.get<double>();
    if (!std::isfinite(v) || std::fabs(v) > kMaxFloatField) c.fail("number " + shown(j) + " is outside -1e6 to 1e6");
    return static_cast<float>(v);
}

int readInt(const json& j, ReadContext& c) {
    if (!j.is_number_integer()) c.fail("expected an integer, got " + shown(j));
    if (!isIntIn(j, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()))
        c.fail("integer " + shown(j) + " is outside " + std::to_string(std::numeric_limits<int>::min()) + " to " +
               std::to_string(std::numeric_limits<int>::max()));
    return j.get<int>();
}

void ReadContext::fail(const std::string& what) const {
    std::string msg = file + ": entity \"" + entityPath + "\"";
    if (!fieldName.empty()) msg += ": field \"" + fieldName + "\"";
    throw LoadError(msg + ": " + what);
}

namespace {
Entity* findAmong(const std::vector<Entity*>& roots, std::string_view path, bool keptOnly) {
    size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    for (Entity* r : roots) {
        if (!r || r->destroyed() || r->name != first || (keptOnly && !r->keepAcrossLoads)) continue;
        if (slash == std::string_view::npos) return r;
        if (Entity* hit = r->findPath(path.substr(slash + 1))) return hit;
    }
    return nullptr;
}
}  // namespace

void ReadContext::deferEntity(std::string path, std::function<void(Entity*)> set) {
    pending_.push_back({std::move(path), file, entityPath, fieldName, std::move(set)});
}

void ReadContext::resolveAll() {
    auto list = std::move(pending_);
    pending_.clear();
    for (auto& p : list) {
        Entity* e = nullptr;
        if (p.path == "." || p.path.rfind("./", 0) == 0) {
            e = fileRoot ? fileRoot->findPath(p.path == "." ? std::string_view() : std::string_view(p.path).substr(2))
                         : nullptr;
        } else if (sceneRoots) {
            e = findAmong(*sceneRoots, p.path, false);
            if (!e) e = findAmong(Engine::get().roots(), p.path, true);
        } else {
            e = Engine::get().findPath(p.path);
        }
        // A failure names the file that holds the reference, which is not always the one
        // being read (a scene's map), and that file is where the reference's own check fails.
        const std::string reading = file;
        file = p.file;
        entityPath = p.entityPath;
        fieldName = p.fieldName;
        if (!e || e->destroyed()) fail("no entity at \"" + p.path + "\"");
        p.set(e);
        file = reading;
    }
}

json WriteContext::entityPath(const Entity* e) const {
    if (!e || e->destroyed()) return nullptr;
    if (subtreeRoot) {
        std::string rel;
        for (const Entity* x = e; x; x = x->parent()) {
            if (x == subtreeRoot) return rel.empty() ? std::string(".") : "./" + rel;
            rel = rel.empty() ? x->name : x->name + "/" + rel;
        }
    }
    return e->path();
}

void Codec<Color>::read(Color& v, const json& j, ReadContext& c) {
    if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        for (auto& x : j)
            if (!x.is_number()) c.fail("expected [r, g, b, a] in 0–1, got " + shown(j));
        v = {readFloat(j[0], c), readFloat(j[1], c), readFloat(j[2], c), j.size() == 4 ? readFloat(j[3], c) : 1.f};
        return;
    }
    if (j.is_string()) {  // "#rrggbb" or "#rrggbbaa"
        std::string s = j.get<std::string>();
        if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
            try {
                unsigned long x = std::stoul(s.substr(1), nullptr, 16);
                if (s.size() == 7) x = (x << 8) | 0xff;
                v = {((x >> 24) & 255) / 255.f, ((x >> 16) & 255) / 255.f, ((x >> 8) & 255) / 255.f, (x & 255) / 255.f};
                return;
            } catch (...) {
            }
        }
    }
    c.fail("expected a colour [r, g, b, a] or \"#rrggbb\", got " + shown(j));
}

void Codec<OpCall>::read(OpCall& v, const json& j, ReadContext& c) {
    if (!j.is_object() || !j.contains("entity") || !j.contains("component") || !j.contains("op") ||
        !j["entity"].is_string() || !j["component"].is_string() || !j["op"].is_string())
        c.fail("expected {\"entity\": path, \"component\": type, \"op\": name}, got " + shown(j));
    v.component = j["component"].get<std::string>();
    v.op = j["op"].get<std::string>();
    v.arg = j.value("arg", json());
    const ComponentType* t = Registry::get().find(v.component);
    if (!t) c.fail("unknown component \"" + v.component + "\"");
    const OpInfo* op = t->op(v.op);
    if (!op) c.fail(v.component + " has no operation \"" + v.op + "\"");
    bool argOk =
        (op->arg == OpInfo::None) ||
        (op->arg == OpInfo::Int && isIntIn(v.arg, std::numeric_limits<int>::min(), std::numeric_limits<int>::max())) ||
        (op->arg == OpInfo::Float && v.arg.is_number() && std::isfinite(v.arg.get<double>()) &&
         std::fabs(v.arg.get<double>()) <= kMaxFloatField) ||
        (op->arg == OpInfo::String && v.arg.is_string());
    if (!argOk) c.fail(v.component + "." + v.op + " needs an argument of another type, got " + shown(v.arg));
    ReadContext* ctx = &c;
    std::string where = c.entityPath, field = c.fieldName, comp = v.component;
    c.deferEntity(j["entity"].get<std::string>(), [&v, ctx, where, field, comp, t](Entity* e) {
        bool has = false;
        for (auto& x : e->components())
            if (Registry::get().find(*x) == t) has = true;
        if (!has) {
            ctx->entityPath = where;
            ctx->fieldName = field;
            ctx->fail("entity \"" + e->path() + "\" has no " + comp);
        }
        v.target = EntityRef(e);
    });
}

json Codec<OpCall>::write(const OpCall& v, const WriteContext& w) {
    json j{{"entity", w.entityPath(v.target.get())}, {"component", v.component}, {"op", v.op}};
    if (!v.arg.is_null()) j["arg"] = v.arg;
    return j;
}

bool OpCall::invoke() const {
    Entity* e = target.get();
    const ComponentType* t = Registry::get().find(component);
    const OpInfo* o = t ? t->op(op) : nullptr;
    if (!e || !o) {
        Log::write("button call " + component + "." + op + ": target is gone");
        return false;
    }
    for (auto& c : e->components())
        if (Registry::get().find(*c) == t) {
            o->call(*c, arg);
            return true;
        }
    return false;
}

const FieldInfo* ComponentType::field(std::string_view n) const {
    for (auto& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}

const OpInfo* ComponentType::op(std::string_view n) const {
    for (auto& o : ops)
        if (o.name == n) return &o;
    return nullptr;
}

Registry& Registry::get() {
    static Registry r;
    return r;
}

void Registry::insert(ComponentType t) {
    if (byName_.count(t.name)) return;  // registering twice is harmless
    auto p = std::make_unique<ComponentType>(std::move(t));
    byName_[p->name] = p.get();
    byType_[p->type] = p.get();
    types_.push_back(std::move(p));
}

void Registry::alias(const char* oldName, const char* name) {
    auto it = byName_.find(std::string_view(name));
    if (it == byName_.end())
        throw std::logic_error(std::string("alias \"") + oldName + "\": no component \"" + name + "\" registered");
    byName_.emplace(oldName, it->second);
}

const ComponentType* Registry::find(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
}

const ComponentType* Registry::find(std::type_index t) const {
    auto it = byType_.find(t);
    return it == byType_.end() ? nullptr : it->second;
}

const ComponentType* Registry::find(const Component& c) const { return find(std::type_index(typeid(c))); }

std::vector<const ComponentType*> Registry::all() const {
    std::vector<const ComponentType*> out;
    for (auto& t : types_) out.push_back(t.get());
    return out;
}

}  // namespace pz
