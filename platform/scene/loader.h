#pragma once
// Scene and template files (JSON, see assets/README.md for the shape) built into live
// entities through the registry; instantiate(); the scene dump.
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/scene/registry.h"

namespace pz {

/// A template file, parsed and checked once.
class Template {
  public:
    std::string name;
    std::string file;
    json root;  // the entity node
    /// Entities one copy builds, with those of the templates its fields name (a copy may place
    /// them): what a file that names it is charged against kMaxEntitiesPerFile.
    int entities = 1;
};

class Templates {
  public:
    /// Loads assets/templates/NAME.json once (checked by building it once); throws LoadError.
    static const Template& get(const std::string& name);
    static void clear();
};

/// Builds one entity node (and its children) under `parent`; components are not yet created
/// (awaken() does that). References are deferred into ctx. Throws LoadError.
Entity& buildEntity(const json& node, ReadContext& ctx, Entity* parent);

/// Runs the field checks (FieldInfo::check) over every component under `root`; the first
/// failure throws LoadError naming ctx's file, the entity, the component and the field.
void checkFields(Entity& root, ReadContext& ctx);

/// Builds the Tiled map a scene names ("map": "levels/X.tmj") as a root entity, its references
/// deferred into ctx; throws LoadError naming the map file, layer and object.
using MapBuilder = std::function<Entity&(const std::string& mapPath, ReadContext& ctx)>;
void setMapBuilder(MapBuilder b);

/// Reads a scene file and builds its root entities, resolved but not awakened. Throws LoadError.
std::vector<Entity*> buildSceneFile(const std::string& file);

/// Entities a running scene may hold: what components place at run time (pools, bullets,
/// effects) counts here, on top of what its files built.
constexpr size_t kMaxLiveEntities = 20000;

/// Copies a template's tree at a world position and rotation (degrees), optionally under a
/// parent, and creates its components at once. Past kMaxLiveEntities nothing is copied: the
/// caller gets an empty, inactive entity that goes at the end of the frame, and the log says so.
Entity& instantiate(const TemplateRef& t, Vec2 position, float rotation = 0, Entity* parent = nullptr);
Entity& instantiate(const Template& t, Vec2 position, float rotation = 0, Entity* parent = nullptr);
/// Copies a live entity tree with its current field values; references inside the tree point
/// at the copies.
Entity& instantiate(const Entity& original, Vec2 position, float rotation = 0, Entity* parent = nullptr);

/// An entity node as the loader reads it, from the current field values.
json writeEntity(const Entity& e, const WriteContext& w);

/// The live scene: {"version", "scene", "entities": [flat list]} (see the README).
json dumpScene(const std::string& sceneName);

/// Scene, template, map and other data files: the largest read, the deepest nesting (entities
/// at kMaxEntityDepth with their components stay well inside it) and the version they carry.
constexpr size_t kMaxDataFileBytes = size_t(16) << 20;
constexpr int kMaxJsonDepth = 600;
constexpr int kDataFileVersion = 1;

/// Reads a JSON file of at most kMaxDataFileBytes nested at most kMaxJsonDepth deep; throws
/// LoadError naming the file otherwise or on a syntax error.
json readJsonFile(const std::string& path);
/// How deep arrays and objects nest in `doc` (a scalar: 0), walked without recursion; stops
/// counting past kMaxJsonDepth.
int nestingDepth(const json& doc);
/// A data file's top level: an object whose "version" is kDataFileVersion and whose other keys
/// are among `keys` (or "comment"); throws LoadError naming the file.
void checkTopLevel(const json& doc, const std::string& file, std::initializer_list<const char*> keys);

}  // namespace pz
