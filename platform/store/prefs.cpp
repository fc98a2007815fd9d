#include "platform/store/prefs.h"

#include <cstdio>

#include "platform/store/store.h"

namespace pz {
namespace {
Store* g_store = nullptr;
void dropped(std::string_view key) {
    std::fprintf(stderr, "store: no store open, write of \"%.*s\" dropped\n", int(key.size()), key.data());
}
}  // namespace

void Prefs::attach(Store* s) { g_store = s; }
Store* Prefs::store() { return g_store; }
int Prefs::getInt(std::string_view k, int d) { return g_store ? g_store->getInt(k, d) : d; }
float Prefs::getFloat(std::string_view k, float d) { return g_store ? g_store->getFloat(k, d) : d; }
std::string Prefs::getString(std::string_view k, std::string_view d) {
    return g_store ? g_store->getString(k, d) : std::string(d);
}
bool Prefs::hasKey(std::string_view k) { return g_store && g_store->hasKey(k); }
void Prefs::setInt(std::string_view k, int v) { g_store ? (void)g_store->setInt(k, v) : dropped(k); }
void Prefs::setFloat(std::string_view k, float v) { g_store ? (void)g_store->setFloat(k, v) : dropped(k); }
void Prefs::setString(std::string_view k, std::string_view v) { g_store ? (void)g_store->setString(k, v) : dropped(k); }
void Prefs::deleteKey(std::string_view k) {
    if (g_store) g_store->deleteKey(k);
}
void Prefs::deleteAll() {
    if (g_store) g_store->deleteAll();
}
bool Prefs::apply(const std::vector<Store::Change>& changes) {
    if (!g_store) {
        dropped(changes.empty() ? std::string_view("*") : std::string_view(changes.front().key));
        return false;
    }
    // With saving off, apply() changes memory and reports that nothing was saved.
    return g_store->apply(changes) || !g_store->saving();
}

}  // namespace pz
