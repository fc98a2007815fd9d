// The checked readers of the Tiled files' fields.
#include <climits>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <system_error>

#include "platform/scene/loader.h"
#include "platform/tilemap/internal/tiled_read.h"

namespace pz::tiled_read {
namespace fs = std::filesystem;
using namespace tiled_limits;

// A whole number within [lo, hi]; a refusal names the field and the value as the file gives it.
int intIn(const json& j, const char* key, const Where& w, int def, long long lo, long long hi, bool required) {
    auto it = j.find(key);
    if (it == j.end()) {
        if (required) w.fail(std::string("missing \"") + key + "\"");
        return def;
    }
    if (!it->is_number_integer()) w.fail(std::string("\"") + key + "\" must be a whole number, not " + shown(*it));
    bool inRange;
    if (it->is_number_unsigned()) {
        const uint64_t u = it->get<uint64_t>();
        inRange = u <= uint64_t(std::numeric_limits<long long>::max()) && (long long)(u) >= lo && (long long)(u) <= hi;
    } else {
        const long long x = it->get<int64_t>();
        inRange = x >= lo && x <= hi;
    }
    if (!inRange)
        w.fail(std::string("\"") + key + "\" is " + shown(*it) + "; it must be from " + std::to_string(lo) + " to " +
               std::to_string(hi));
    return int(it->get<int64_t>());
}

// Any int: ids and the like, where only the narrowing itself could go wrong.
int intOf(const json& j, const char* key, const Where& w, int def, bool required) {
    return intIn(j, key, w, def, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), required);
}

// A path as an error line shows it: a very long one is cut, with its length.
std::string shownPath(const std::string& path) {
    if (path.size() <= 200) return path;
    return path.substr(0, 120) + "... (" + std::to_string(path.size()) + " characters)";
}

// Whether a file is there; a path the file system refuses (too long, a loop of links, no
// permission) is a named refusal, not an exception of the file system's own.
bool present(const std::string& path, const Where& w, const std::string& what) {
    std::error_code ec;
    bool there = fs::exists(path, ec);
    if (ec && ec != std::errc::no_such_file_or_directory && ec != std::errc::not_a_directory)
        w.fail("cannot read the " + what + " " + shownPath(path) + ": " + ec.message());
    return there;
}

std::string shownNumber(double x) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", x);
    return buf;
}

// `x` within [lo, hi], and so finite; a refusal names the field and the value.
double within(double x, const std::string& field, const Where& w, double lo, double hi) {
    if (!(x >= lo && x <= hi))
        w.fail(field + " is " + shownNumber(x) + "; it must be from " + shownNumber(lo) + " to " + shownNumber(hi));
    return x;
}

double numberIn(const json& v, const std::string& field, const Where& w, double lo, double hi) {
    if (!v.is_number()) w.fail(field + " must be a number, not " + shown(v));
    return within(v.get<double>(), field, w, lo, hi);
}

float floatOf(const json& j, const char* key, const Where& w, float def, double lo, double hi) {
    auto it = j.find(key);
    if (it == j.end()) return def;
    return float(numberIn(*it, std::string("\"") + key + "\"", w, lo, hi));
}

// Names, classes and paths are C strings further in: a NUL would cut them short.
std::string noNul(std::string s, const std::string& field, const Where& w) {
    if (s.find('\0') != std::string::npos) w.fail(field + " holds a NUL byte");
    return s;
}

std::string stringOf(const json& j, const char* key, const Where& w, const std::string& def) {
    auto it = j.find(key);
    if (it == j.end()) return def;
    if (!it->is_string()) w.fail(std::string("\"") + key + "\" must be a string");
    return noNul(it->get<std::string>(), std::string("\"") + key + "\"", w);
}

bool boolOf(const json& j, const char* key, const Where& w, bool def) {
    auto it = j.find(key);
    if (it == j.end()) return def;
    if (!it->is_boolean()) w.fail(std::string("\"") + key + "\" must be true or false");
    return it->get<bool>();
}

// The value's JSON kind must be what its Tiled type says.
TiledProperties readProperties(const json& j, const Where& w) {
    TiledProperties out;
    auto it = j.find("properties");
    if (it == j.end()) return out;
    if (!it->is_array()) w.fail("\"properties\" must be an array");
    for (auto& p : *it) {
        if (!p.is_object() || !p.contains("name") || !p["name"].is_string() || !p.contains("value"))
            w.fail("a property needs a \"name\" and a \"value\"");
        TiledProperty tp{noNul(p["name"].get<std::string>(), "a property's name", w), stringOf(p, "type", w, "string"),
                         p["value"]};
        const json& v = tp.value;
        const std::string field = "property \"" + tp.name + "\"";
        bool ok = (tp.type == "bool" && v.is_boolean()) || (tp.type == "int" && isIntIn(v, INT_MIN, INT_MAX)) ||
                  (tp.type == "float" && v.is_number()) || (tp.type == "object" && isIntIn(v, INT_MIN, INT_MAX)) ||
                  ((tp.type == "string" || tp.type == "file" || tp.type == "color") && v.is_string());
        if (!ok) w.fail(field + ": type \"" + tp.type + "\" with the value " + shown(v));
        if (tp.type == "float") numberIn(v, field, w, -kMaxFloatField, kMaxFloatField);
        if (v.is_string()) noNul(v.get<std::string>(), field, w);
        out.push_back(std::move(tp));
    }
    return out;
}

}  // namespace pz::tiled_read
