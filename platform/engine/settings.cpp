#include "platform/engine/settings.h"

#include <cctype>
#include <cstdlib>
#include <map>
#include <set>

#include <nlohmann/json.hpp>

#include "platform/engine/log.h"
#include "platform/engine/outside_text.h"

namespace pz {
namespace {
std::map<std::string, std::string, std::less<>>& values() {
    static std::map<std::string, std::string, std::less<>> v;
    return v;
}
// Where each value came from: a file's path or an environment variable's name.
std::map<std::string, std::string, std::less<>>& origins() {
    static std::map<std::string, std::string, std::less<>> o;
    return o;
}
std::set<std::string, std::less<>>& secrets() {
    static std::set<std::string, std::less<>> s;
    return s;
}

bool readFile(const std::string& path, nlohmann::json& out, std::string& err) {
    std::string text;
    if (!readCapped(path, Settings::kMaxBytes, text, err)) return false;
    try {
        out = nlohmann::json::parse(text);
    } catch (const std::exception& e) {
        err = path + ": not valid JSON: " + e.what();
        return false;
    }
    if (!out.is_object()) {
        err = path + ": expected a JSON object";
        return false;
    }
    return true;
}

void absorb(const nlohmann::json& j, const std::string& path) {
    for (auto& [k, v] : j.items()) {
        if (k == "version" || k == "secrets" || k == "comment") continue;
        if (v.is_structured()) {
            // A setting is one value; lists and objects have no reader (and could nest without end).
            Log::write("settings: " + path + ": \"" + validUtf8(k) +
                       "\" is not a string, number or true/false; ignored");
            continue;
        }
        values()[k] = v.is_string() ? v.get<std::string>() : v.dump();
        origins()[k] = path;
    }
}
}  // namespace

std::string Settings::envName(std::string_view key) {
    std::string out = "PZ_";
    for (size_t i = 0; i < key.size(); ++i) {
        char c = key[i];
        bool upper = std::isupper(static_cast<unsigned char>(c));
        bool prevLower = i > 0 && std::islower(static_cast<unsigned char>(key[i - 1]));
        bool nextLower = i + 1 < key.size() && std::islower(static_cast<unsigned char>(key[i + 1]));
        bool prevUpper = i > 0 && std::isupper(static_cast<unsigned char>(key[i - 1]));
        if (upper && i > 0 && (prevLower || (prevUpper && nextLower))) out += '_';
        out += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return out;
}

bool Settings::load(const std::string& defaultsFile, const std::string& userFile, std::string* error) {
    nlohmann::json d;
    std::string err;
    if (!readFile(defaultsFile, d, err)) {
        if (error) *error = err;
        return false;
    }
    if (d.contains("secrets") && d["secrets"].is_array())
        for (auto& s : d["secrets"])
            if (s.is_string()) secrets().insert(s.get<std::string>());
    absorb(d, defaultsFile);
    if (!userFile.empty()) {
        nlohmann::json u;
        if (readFile(userFile, u, err))
            absorb(u, userFile);
        else
            Log::write("settings: " + err + " (using the defaults)");
    }
    for (auto& [k, v] : values())
        if (const char* e = std::getenv(envName(k).c_str())) {
            v = validUtf8(e);
            origins()[k] = "the environment variable " + envName(k);
        }
    return true;
}

std::string Settings::getString(std::string_view key, std::string_view def) {
    auto it = values().find(key);
    if (it == values().end()) {
        // A key missing from the defaults can still come from the environment.
        if (const char* e = std::getenv(envName(key).c_str())) return validUtf8(e);
        return std::string(def);
    }
    return it->second;
}

int Settings::getInt(std::string_view key, int def) {
    std::string s = getString(key, "");
    try {
        return s.empty() ? def : std::stoi(s);
    } catch (...) {
        return def;
    }
}

float Settings::getFloat(std::string_view key, float def) {
    std::string s = getString(key, "");
    try {
        return s.empty() ? def : std::stof(s);
    } catch (...) {
        return def;
    }
}

bool Settings::getBool(std::string_view key, bool def) {
    std::string s = getString(key, "");
    if (s == "true" || s == "1") return true;
    if (s == "false" || s == "0") return false;
    return def;
}

void Settings::set(std::string_view key, std::string_view value) {
    values()[std::string(key)] = value;
    origins()[std::string(key)] = "the program";
}

std::string Settings::origin(std::string_view key) {
    if (values().find(key) == values().end() && std::getenv(envName(key).c_str()))
        return "the environment variable " + envName(key);
    auto it = origins().find(key);
    return it == origins().end() ? std::string() : it->second;
}
bool Settings::isSecret(std::string_view key) { return secrets().count(key) != 0; }

void Settings::takeSecretsFromEnvironment() {
    for (const std::string& key : secrets()) {
        const std::string name = envName(key);
        if (const char* e = std::getenv(name.c_str())) {
            values()[key] = validUtf8(e);
            origins()[key] = "the environment variable " + name;
            unsetenv(name.c_str());
        }
    }
}
void Settings::clear() {
    values().clear();
    origins().clear();
    secrets().clear();
}

}  // namespace pz
