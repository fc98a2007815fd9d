// Entities back to JSON: a subtree in the file format, and the live scene for --dump-scene.
#include "platform/scene/loader.h"

namespace pz {
namespace {
// A component's type and fields; null for the engine's internal helpers, which no file names.
json writeComponent(const Component& c, const WriteContext& w) {
    const ComponentType* t = Registry::get().find(c);
    if (!t) return nullptr;
    json fields = json::object();
    for (auto& f : t->fields) fields[f.name] = f.write(c, w);
    return {{"type", t->name}, {"fields", fields}};
}
}  // namespace

// Recurses through the children; instantiate feeds the result back to buildEntity to copy an
// entity. Some keys are written just when they say something: a missing "keepAcrossLoads" stands
// for false, a missing "enabled" for true, and missing "components" or "children" for none.
json writeEntity(const Entity& e, const WriteContext& w) {
    json node{{"name", e.name}, {"tag", e.tag}, {"layer", e.layer}, {"active", e.activeSelf()}};
    node["position"] = json::array({e.transform.localPosition.x, e.transform.localPosition.y});
    node["rotation"] = e.transform.localRotation;
    node["scale"] = json::array({e.transform.localScale.x, e.transform.localScale.y});
    if (e.keepAcrossLoads) node["keepAcrossLoads"] = true;
    json comps = json::array();
    for (auto& c : e.components()) {
        json cn = writeComponent(*c, w);
        // This test must come before "enabled" is set: assigning a key on a null json value would
        // turn it into an object with that key and no type.
        if (cn.is_null()) continue;
        if (!c->enabled()) cn["enabled"] = false;
        comps.push_back(cn);
    }
    if (!comps.empty()) node["components"] = comps;
    json kids = json::array();
    for (auto& ch : e.children())
        if (Entity* x = ch.get(); x && !x->destroyed()) kids.push_back(writeEntity(*x, w));
    if (!kids.empty()) node["children"] = kids;
    return node;
}

// Gives a flat list in which "path" shows an entity's place, instead of nested children. Unlike in
// writeEntity, "enabled" is written for enabled components too, and "components" even when empty.
json dumpScene(const std::string& sceneName) {
    json list = json::array();
    WriteContext w;
    w.live = true;
    Engine::get().forEachEntity([&](Entity& e) {
        if (e.destroyed()) return;
        // Here "position" comes from transform.position() and the local value has its own key,
        // whereas writeEntity stores localPosition under "position". Rotation and scale are the
        // local ones in both.
        Vec2 p = e.transform.position();
        json comps = json::array();
        for (auto& c : e.components()) {
            json cn = writeComponent(*c, w);
            if (cn.is_null()) continue;
            cn["enabled"] = c->enabled();
            comps.push_back(cn);
        }
        json entry{{"path", e.path()},
                   {"name", e.name},
                   {"tag", e.tag},
                   {"layer", e.layer},
                   {"active", e.activeSelf()},
                   {"activeInHierarchy", e.activeInHierarchy()},
                   {"position", json::array({p.x, p.y})},
                   {"localPosition", json::array({e.transform.localPosition.x, e.transform.localPosition.y})},
                   {"rotation", e.transform.localRotation},
                   {"scale", json::array({e.transform.localScale.x, e.transform.localScale.y})},
                   {"components", comps}};
        if (e.keepAcrossLoads) entry["keepAcrossLoads"] = true;
        list.push_back(entry);
    });
    return {{"version", 1}, {"scene", sceneName}, {"entities", list}};
}

}  // namespace pz
