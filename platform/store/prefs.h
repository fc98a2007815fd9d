#pragma once
// The game's door to the persisted store: static reads and write-throughs on the store the
// app opened at start (as the phone engines offer it). With no store attached, reads give
// their defaults and writes are logged and dropped.
#include <string>
#include <string_view>
#include <vector>

#include "platform/store/store.h"

namespace pz {

class Prefs {
  public:
    static void attach(Store* s);
    static Store* store();
    static int getInt(std::string_view key, int def = 0);
    static float getFloat(std::string_view key, float def = 0);
    static std::string getString(std::string_view key, std::string_view def = "");
    static bool hasKey(std::string_view key);
    static void setInt(std::string_view key, int v);
    static void setFloat(std::string_view key, float v);
    static void setString(std::string_view key, std::string_view v);
    static void deleteKey(std::string_view key);
    static void deleteAll();
    /// Store::apply on the attached store. True when the store now holds the changes: saved,
    /// or for this run only when saving is off. False (logged) when nothing changed.
    static bool apply(const std::vector<Store::Change>& changes);
};

}  // namespace pz
