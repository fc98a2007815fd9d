#pragma once
// Settings: addresses, codes, ids and switches. assets/settings.json holds the shipped values,
// a user settings file overrides them, and PZ_* environment variables override both
// (webURL → PZ_WEB_URL). Secrets (marked in the defaults' "secrets" list) are never logged.
#include <cstddef>
#include <string>
#include <string_view>

namespace pz {

class Settings {
  public:
    /// A settings file larger than this is refused (logged), like a broken one.
    static constexpr size_t kMaxBytes = size_t(1) << 20;
    /// Reads the defaults and the optional user file; a broken user file is logged and skipped.
    /// Returns false (with `error` set) when the defaults themselves cannot be read.
    static bool load(const std::string& defaultsFile, const std::string& userFile, std::string* error = nullptr);
    static std::string getString(std::string_view key, std::string_view def = "");
    static int getInt(std::string_view key, int def = 0);
    static float getFloat(std::string_view key, float def = 0);
    static bool getBool(std::string_view key, bool def = false);
    static void set(std::string_view key, std::string_view value);
    static bool isSecret(std::string_view key);
    /// Takes each secret's PZ_* variable into the settings and removes it from the process's
    /// environment, so no child process (a browser opened for a link) inherits it. After
    /// load(); a later load() no longer sees those variables.
    static void takeSecretsFromEnvironment();
    /// Where the key's value came from, for error lines: a settings file's path, "the
    /// environment variable PZ_…" or "the program" (set()); empty when the key is unset.
    static std::string origin(std::string_view key);
    /// "webURL" → "PZ_WEB_URL".
    static std::string envName(std::string_view key);
    static void clear();
};

}  // namespace pz
