#pragma once
// Internal to pz_tilemap: reading one field of a Tiled file, each refusal a LoadError that
// names the file, the layer and object, the field and the value as the file gives it.
#include <string>

#include "platform/scene/loader.h"
#include "platform/tilemap/tiled_map.h"

namespace pz::tiled_read {

// Where we are in a file, for error lines: "file: layer L: object O: what".
struct Where {
    std::string file, layer, object;
    [[noreturn]] void fail(const std::string& what) const {
        std::string s = file + ": ";
        if (!layer.empty()) s += "layer \"" + layer + "\": ";
        if (!object.empty()) s += "object " + object + ": ";
        throw LoadError(s + what);
    }
};

/// A whole number within [lo, hi] (`def` when absent and not `required`).
int intIn(const json& j, const char* key, const Where& w, int def, long long lo, long long hi, bool required = false);
/// Any int: ids and the like, where only the narrowing itself could go wrong.
int intOf(const json& j, const char* key, const Where& w, int def, bool required = false);
/// A path as an error line shows it: a very long one is cut, with its length.
std::string shownPath(const std::string& path);
/// Whether a file is there; a path the file system refuses is a named refusal.
bool present(const std::string& path, const Where& w, const std::string& what);
std::string shownNumber(double x);
/// `x` within [lo, hi], and so finite.
double within(double x, const std::string& field, const Where& w, double lo, double hi);
double numberIn(const json& v, const std::string& field, const Where& w, double lo, double hi);
float floatOf(const json& j, const char* key, const Where& w, float def, double lo = -kMaxFloatField,
              double hi = kMaxFloatField);
/// `s`, refused when it holds a NUL (names and paths are C strings further in).
std::string noNul(std::string s, const std::string& field, const Where& w);
std::string stringOf(const json& j, const char* key, const Where& w, const std::string& def = "");
bool boolOf(const json& j, const char* key, const Where& w, bool def);
/// The "properties" array; each value's JSON kind must be what its Tiled type says.
TiledProperties readProperties(const json& j, const Where& w);

}  // namespace pz::tiled_read
