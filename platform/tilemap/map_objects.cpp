// Tiled objects as the nodes a scene file would hold for them.
#include <filesystem>
#include <iterator>

#include "platform/scene/asset_path.h"
#include "platform/scene/assets.h"
#include "platform/tilemap/internal/map_objects.h"

namespace pz {
namespace fs = std::filesystem;

std::string where(const TiledMap& map, const std::string& layer, const TiledObject* o) {
    std::string s = map.file + ": layer \"" + layer + "\"";
    if (o) s += ": object " + std::to_string(o->id) + (o->name.empty() ? "" : " \"" + o->name + "\"");
    return s;
}

namespace {
// A Tiled property value as the scene file would write it.
json fieldValue(const TiledMap& map, const std::map<int, std::string>& objectPaths, const TiledProperty& p,
                const std::string& context) {
    auto refuse = [&](const std::string& what) { throw LoadError(context + ": property \"" + p.name + "\": " + what); };
    if (p.type == "color") {
        // "#AARRGGBB" or "#RRGGBB"
        std::string s = p.value.get<std::string>();
        if (s.empty()) return nullptr;
        if (s[0] == '#') s = s.substr(1);
        if (s.size() == 6) s = "ff" + s;
        if (s.size() != 8 || s.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
            refuse("expected a colour \"#AARRGGBB\" or \"#RRGGBB\", got " + shown(p.value));
        unsigned long v = std::stoul(s, nullptr, 16);
        auto c = [&](int shift) { return double((v >> shift) & 0xff) / 255.0; };
        return json::array({c(16), c(8), c(0), c(24)});
    }
    if (p.type == "file") {
        // Tiled writes files relative to the map; fields name them under assets/.
        std::string full;
        try {
            full = assetPath(p.value.get<std::string>(), fs::path(map.file).parent_path().string());
        } catch (const AssetPathError& e) {
            refuse(e.what());
        }
        return fs::path(full).lexically_relative(fs::path(Assets::root()).lexically_normal()).string();
    }
    if (p.type == "object") {
        int id = p.value.get<int>();
        if (id == 0) return nullptr;
        auto it = objectPaths.find(id);
        return it == objectPaths.end() ? json("#missing object " + std::to_string(id)) : json(it->second);
    }
    return p.value;
}

bool templateHasBox(const std::string& cls) {
    try {
        const Template& t = Templates::get(cls);
        for (auto& c : t.root.value("components", json::array()))
            if (c.value("type", "") == "BoxCollider2D") return true;
    } catch (const LoadError&) {
        // an unknown class is reported when the object is built
    }
    return false;
}

}  // namespace

json objectNode(const TiledMap& map, const std::map<int, std::string>& objectPaths, const TiledLayer& l,
                const TiledObject& o) {
    json node{{"name", o.name.empty() ? o.cls + "_" + std::to_string(o.id) : o.name}, {"template", o.cls}};
    float cx = o.x + o.width / 2, cy = o.gid ? o.y - o.height / 2 : o.y + o.height / 2;
    Vec2 p = map.toWorld(cx + l.offsetX, cy + l.offsetY);
    node["position"] = json::array({p.x, p.y});
    if (o.rotation != 0) node["rotation"] = -o.rotation;  // Tiled turns clockwise
    if (!o.visible) node["active"] = false;
    std::map<std::string, json> comps;
    for (const TiledProperty& prop : o.properties) {
        size_t dot = prop.name.find('.');
        if (dot == std::string::npos) {
            if (prop.name != "tag" && prop.name != "layer" && prop.name != "active")
                throw LoadError(where(map, l.path, &o) + ": property \"" + prop.name +
                                "\": expected Component.field (or tag, layer, active)");
            node[prop.name] = prop.value;
            continue;
        }
        comps[prop.name.substr(0, dot)][prop.name.substr(dot + 1)] =
            fieldValue(map, objectPaths, prop, where(map, l.path, &o));
    }
    // A rectangle drawn in Tiled sizes the template's box, unless a property does.
    if (!o.point && !o.gid && o.width > 0 && o.height > 0 && !comps["BoxCollider2D"].contains("size") &&
        templateHasBox(o.cls)) {
        float ppu = map.pixelsPerUnit();
        comps["BoxCollider2D"]["size"] = json::array({o.width / ppu, o.height / ppu});
    }
    for (auto it = comps.begin(); it != comps.end();) it = it->second.empty() ? comps.erase(it) : std::next(it);
    if (!comps.empty()) {
        json list = json::array();
        for (auto& [type, fields] : comps) list.push_back({{"type", type}, {"fields", fields}});
        node["components"] = list;
    }
    return node;
}

}  // namespace pz
