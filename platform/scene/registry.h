#pragma once
// The one registry of everything a scene or template file may name: component types, their
// fields and their button operations. The loader, instantiate() and --dump-scene all read and
// write fields through it, so they agree by construction.
//
// A component declares itself with a static describe():
//
//   static void describe(pz::Describe<OyunKontrol>& d) {
//       d.field("KolonAltHiza", &OyunKontrol::KolonAltHiza)
//        .field("engel", &OyunKontrol::engel)                  // TemplateRef
//        .enumField("mode", &OyunKontrol::mode, {{"A", Mode::A}, {"B", Mode::B}})
//        .op("oyunbitti", &OyunKontrol::oyunbitti);
//   }
//
// and its folder registers it in one line (flying/flying_components.cpp):
//   reg.add<OyunKontrol>("OyunKontrol");
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/component.h"
#include "platform/engine/engine.h"
#include "platform/scene/assets.h"

namespace pz {

using json = nlohmann::json;

/// A load failure: "FILE: entity PATH: field NAME: what".
struct LoadError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class Template;

/// A reference to a template file (assets/templates/NAME.json).
struct TemplateRef {
    std::string name;
    const Template* tmpl = nullptr;
    explicit operator bool() const { return tmpl != nullptr; }
};

/// What the reading of one file needs: where we are (for error lines) and the references to
/// resolve once the whole tree exists.
class ReadContext {
  public:
    std::string file;
    std::string entityPath;
    std::string fieldName;
    Entity* fileRoot = nullptr;  // "./A/B" paths are relative to it (templates, clones)
    /// How deep the entity being built sits, templates included (see kMaxEntityDepth).
    int depth = 0;
    /// Entities built from this file so far, templates included (see kMaxEntitiesPerFile).
    int entities = 0;
    /// A scene being loaded: other paths resolve among its roots, then among the entities kept
    /// across loads — never in the scene it replaces.
    const std::vector<Entity*>* sceneRoots = nullptr;
    [[noreturn]] void fail(const std::string& what) const;
    /// Resolves `path` after the tree is built; a missing entity fails the load.
    void deferEntity(std::string path, std::function<void(Entity*)> set);
    void resolveAll();

  private:
    struct Pending {
        std::string path, file, entityPath, fieldName;  // file: the one that named it (a map's)
        std::function<void(Entity*)> set;
    };
    std::vector<Pending> pending_;
};

/// Children may nest this deep; a deeper file is refused before it can exhaust the stack.
constexpr int kMaxEntityDepth = 256;
/// Entities one scene or template file may build, its templates' included: the count is the
/// cost of a load (every entity is created, resolved and started).
constexpr int kMaxEntitiesPerFile = 5000;
/// Largest magnitude a float field takes from a file: far past any position, speed or time the
/// game uses, and small enough that products of a few of them stay finite in Box2D.
constexpr double kMaxFloatField = 1e6;

/// A JSON value as an error line shows it: one short line, never throwing.
std::string shown(const json& j);
/// A float field's value: a finite number within ±kMaxFloatField.
float readFloat(const json& j, ReadContext& c);
/// An int field's value: an integer that fits in int (never wrapped).
int readInt(const json& j, ReadContext& c);
/// Whether `j` is an integer within [lo, hi].
bool isIntIn(const json& j, long long lo, long long hi);

/// Writing fields: references inside `subtreeRoot` become "./relative" paths.
struct WriteContext {
    const Entity* subtreeRoot = nullptr;
    /// The scene dump: fields write what the running game holds (a body's
    /// velocity now), not only the value the entity was built with.
    bool live = false;
    json entityPath(const Entity* e) const;
};

template <class V, class Enable = void>
struct Codec;  // read(V&, const json&, ReadContext&) and write(const V&, const WriteContext&)

struct FieldInfo {
    std::string name;
    std::function<void(Component&, const json&, ReadContext&)> read;
    std::function<json(const Component&, const WriteContext&)> write;
    /// Optional: what is wrong with the field's value once the whole file is built and its
    /// references resolved ("" when nothing is); the load then fails naming entity and field.
    std::function<std::string(const Component&)> check;
};

/// A button's bound call: component `component` on `target`, operation `op`, optional argument.
struct OpCall {
    EntityRef target;
    std::string component;
    std::string op;
    json arg;  // null, number or string
    /// Calls it; false (and a log line) when the target is gone.
    bool invoke() const;
};

struct OpInfo {
    enum Arg { None, Int, Float, String } arg = None;
    std::string name;
    std::function<void(Component&, const json&)> call;
};

struct ComponentType {
    std::string name;
    std::type_index type = typeid(void);
    std::function<std::unique_ptr<Component>()> create;
    std::vector<FieldInfo> fields;
    std::vector<OpInfo> ops;
    const FieldInfo* field(std::string_view n) const;
    const OpInfo* op(std::string_view n) const;
};

template <class T>
class Describe {
  public:
    explicit Describe(ComponentType& t) : t_(t) {}

    template <class V, class B>
    requires std::is_base_of_v<B, T> Describe& field(const char* name, V B::*m) {
        t_.fields.push_back(FieldInfo{
            name,
            [m](Component& c, const json& j, ReadContext& ctx) { Codec<V>::read(static_cast<T&>(c).*m, j, ctx); },
            [m](const Component& c, const WriteContext& w) { return Codec<V>::write(static_cast<const T&>(c).*m, w); },
            {}});
        return *this;
    }
    /// A field whose value must pass `check` after the load (see FieldInfo::check).
    template <class V, class B>
    requires std::is_base_of_v<B, T> Describe& field(const char* name, V B::*m,
                                                     std::function<std::string(const V&)> check) {
        field(name, m);
        t_.fields.back().check = [m, check](const Component& c) { return check(static_cast<const T&>(c).*m); };
        return *this;
    }

    /// How the last field is written when `WriteContext::live` is set: for a
    /// value the game keeps elsewhere while it runs.
    Describe& liveValue(std::function<json(const T&, const WriteContext&)> write) {
        auto stored = t_.fields.back().write;
        t_.fields.back().write = [stored, write](const Component& c, const WriteContext& w) {
            return w.live ? write(static_cast<const T&>(c), w) : stored(c, w);
        };
        return *this;
    }

    template <class E, class B>
    requires std::is_base_of_v<B, T> && std::is_enum_v<E> Describe& enumField(
        const char* name, E B::*m, std::vector<std::pair<std::string, E>> names) {
        t_.fields.push_back(FieldInfo{name,
                                      [m, names](Component& c, const json& j, ReadContext& ctx) {
                                          if (j.is_string())
                                              for (auto& [n, v] : names)
                                                  if (n == j.get<std::string>()) {
                                                      static_cast<T&>(c).*m = v;
                                                      return;
                                                  }
                                          std::string all;
                                          for (auto& [n, v] : names) all += (all.empty() ? "" : ", ") + n;
                                          ctx.fail("expected one of " + all + ", got " + shown(j));
                                      },
                                      [m, names](const Component& c, const WriteContext&) -> json {
                                          for (auto& [n, v] : names)
                                              if (v == static_cast<const T&>(c).*m) return n;
                                          return nullptr;
                                      },
                                      {}});
        return *this;
    }

    template <class B>
    requires std::is_base_of_v<B, T> Describe& op(const char* name, void (B::*f)()) {
        t_.ops.push_back({OpInfo::None, name, [f](Component& c, const json&) { (static_cast<T&>(c).*f)(); }});
        return *this;
    }
    template <class B>
    requires std::is_base_of_v<B, T> Describe& op(const char* name, void (B::*f)(int)) {
        t_.ops.push_back({OpInfo::Int, name, [f](Component& c, const json& a) {
                              (static_cast<T&>(c).*f)(a.is_number() ? a.get<int>() : 0);
                          }});
        return *this;
    }
    template <class B>
    requires std::is_base_of_v<B, T> Describe& op(const char* name, void (B::*f)(float)) {
        t_.ops.push_back({OpInfo::Float, name, [f](Component& c, const json& a) {
                              (static_cast<T&>(c).*f)(a.is_number() ? a.get<float>() : 0.f);
                          }});
        return *this;
    }
    template <class B, class S>
    requires std::is_base_of_v<B, T> && std::is_convertible_v<std::string, S> Describe& op(const char* name,
                                                                                           void (B::*f)(S)) {
        t_.ops.push_back({OpInfo::String, name, [f](Component& c, const json& a) {
                              (static_cast<T&>(c).*f)(a.is_string() ? a.get<std::string>() : std::string());
                          }});
        return *this;
    }

  private:
    ComponentType& t_;
};

class Registry {
  public:
    static Registry& get();

    template <class T>
    void add(const char* name) {
        ComponentType t;
        t.name = name;
        t.type = typeid(T);
        t.create = [] { return std::make_unique<T>(); };
        Describe<T> d(t);
        if constexpr (requires { T::describe(d); }) T::describe(d);
        insert(std::move(t));
    }
    /// Lets files that still say `oldName` load the type registered as `name` (a renamed
    /// class); files are written with the new name.
    void alias(const char* oldName, const char* name);
    const ComponentType* find(std::string_view name) const;
    const ComponentType* find(const Component& c) const;
    const ComponentType* find(std::type_index t) const;
    std::vector<const ComponentType*> all() const;

  private:
    void insert(ComponentType t);
    std::vector<std::unique_ptr<ComponentType>> types_;
    std::map<std::string, ComponentType*, std::less<>> byName_;
    std::map<std::type_index, ComponentType*> byType_;
};

// ---- codecs ----

template <>
struct Codec<float> {
    static void read(float& v, const json& j, ReadContext& c) { v = readFloat(j, c); }
    static json write(float v, const WriteContext&) { return v; }
};
template <>
struct Codec<int> {
    static void read(int& v, const json& j, ReadContext& c) { v = readInt(j, c); }
    static json write(int v, const WriteContext&) { return v; }
};
template <>
struct Codec<bool> {
    static void read(bool& v, const json& j, ReadContext& c) {
        if (!j.is_boolean()) c.fail("expected true or false, got " + shown(j));
        v = j.get<bool>();
    }
    static json write(bool v, const WriteContext&) { return v; }
};
template <>
struct Codec<std::string> {
    static void read(std::string& v, const json& j, ReadContext& c) {
        if (!j.is_string()) c.fail("expected a string, got " + shown(j));
        v = j.get<std::string>();
    }
    static json write(const std::string& v, const WriteContext&) { return v; }
};
template <>
struct Codec<Vec2> {
    static void read(Vec2& v, const json& j, ReadContext& c) {
        if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number())
            c.fail("expected [x, y], got " + shown(j));
        v = {readFloat(j[0], c), readFloat(j[1], c)};
    }
    static json write(Vec2 v, const WriteContext&) { return json::array({v.x, v.y}); }
};
template <>
struct Codec<Color> {
    static void read(Color& v, const json& j, ReadContext& c);
    static json write(Color v, const WriteContext&) { return json::array({v.r, v.g, v.b, v.a}); }
};
template <>
struct Codec<EntityRef> {
    static void read(EntityRef& v, const json& j, ReadContext& c) {
        if (j.is_null()) {
            v = {};
            return;
        }
        if (!j.is_string()) c.fail("expected an entity path, got " + shown(j));
        c.deferEntity(j.get<std::string>(), [&v](Entity* e) { v = EntityRef(e); });
    }
    static json write(const EntityRef& v, const WriteContext& w) { return w.entityPath(v.get()); }
};
template <class T>
struct Codec<Ref<T>> {
    static void read(Ref<T>& v, const json& j, ReadContext& c) {
        if (j.is_null()) {
            v = {};
            return;
        }
        if (!j.is_string()) c.fail("expected an entity path, got " + shown(j));
        std::string path = j.get<std::string>();
        ReadContext* ctx = &c;
        std::string where = c.entityPath, field = c.fieldName;
        c.deferEntity(path, [&v, ctx, where, field, path](Entity* e) {
            T* t = e->getComponent<T>();
            if (!t) {
                ctx->entityPath = where;
                ctx->fieldName = field;
                const ComponentType* ct = Registry::get().find(typeid(T));
                ctx->fail("entity \"" + path + "\" has no " + (ct ? ct->name : std::string("such component")));
            }
            v = Ref<T>(t);
        });
    }
    static json write(const Ref<T>& v, const WriteContext& w) {
        return w.entityPath(v.alive() ? &v->entity() : nullptr);
    }
};
template <>
struct Codec<TemplateRef> {
    static void read(TemplateRef& v, const json& j, ReadContext& c);
    static json write(const TemplateRef& v, const WriteContext&) { return v.tmpl ? json(v.name) : json(nullptr); }
};
template <>
struct Codec<OpCall> {
    static void read(OpCall& v, const json& j, ReadContext& c);
    static json write(const OpCall& v, const WriteContext& w);
};
/// Asset pointers: `const Sprite*` and the like, named by path under assets/.
template <class A>
struct Codec<const A*, std::enable_if_t<std::is_base_of_v<Asset, A>>> {
    static void read(const A*& v, const json& j, ReadContext& c) {
        if (j.is_null()) {
            v = nullptr;
            return;
        }
        if (!j.is_string()) c.fail("expected an asset path, got " + shown(j));
        try {
            v = Assets::get<A>(j.get<std::string>());
        } catch (const std::exception& e) {
            c.fail(e.what());
        }
    }
    static json write(const A* v, const WriteContext&) { return v ? json(v->path) : json(nullptr); }
};
template <class V>
struct Codec<std::vector<V>> {
    static void read(std::vector<V>& v, const json& j, ReadContext& c) {
        if (!j.is_array()) c.fail("expected an array, got " + shown(j));
        v.clear();
        v.resize(j.size());
        std::string field = c.fieldName;
        for (size_t i = 0; i < j.size(); ++i) {
            c.fieldName = field + "[" + std::to_string(i) + "]";
            Codec<V>::read(v[i], j[i], c);
        }
        c.fieldName = field;
    }
    static json write(const std::vector<V>& v, const WriteContext& w) {
        json a = json::array();
        for (auto& x : v) a.push_back(Codec<V>::write(x, w));
        return a;
    }
};

}  // namespace pz
