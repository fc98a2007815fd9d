#include "platform/scene/assets.h"

#include <cstdlib>
#include <filesystem>

namespace pz {
namespace {
namespace fs = std::filesystem;

bool holdsAssets(const fs::path& dir) {
    std::error_code ec;
    return fs::is_regular_file(dir / "settings.json", ec);
}

// Where the assets are when nobody says. Never the current folder: a menu launch starts
// anywhere. First beside the binary as installed (a relocated prefix or a `dpkg -x` still
// works), then the source tree this binary was built from, then the configured prefix.
std::string defaultRoot() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
#ifdef PZ_ASSETS_FROM_BINDIR
    if (!ec) {
        fs::path beside = (exe.parent_path() / PZ_ASSETS_FROM_BINDIR).lexically_normal();
        if (holdsAssets(beside)) return beside.string();
    }
#endif
#ifdef PZ_DEFAULT_ASSETS_DIR
    if (holdsAssets(PZ_DEFAULT_ASSETS_DIR)) return PZ_DEFAULT_ASSETS_DIR;
#endif
#ifdef PZ_INSTALLED_ASSETS_DIR
    return PZ_INSTALLED_ASSETS_DIR;
#else
    return exe.empty() ? std::string("assets") : (exe.parent_path() / "assets").string();
#endif
}

std::string& rootDir() {
    static std::string r = [] {
        if (const char* e = std::getenv("PZ_ASSETS")) return std::string(e);
        return defaultRoot();
    }();
    return r;
}
std::map<std::pair<std::type_index, std::string>, std::unique_ptr<Asset>>& cache() {
    static std::map<std::pair<std::type_index, std::string>, std::unique_ptr<Asset>> c;
    return c;
}
}  // namespace

const std::string& Assets::root() { return rootDir(); }
void Assets::setRoot(std::string dir) { rootDir() = std::move(dir); }
std::string Assets::fullPath(const std::string& rel) {
    if (!rel.empty() && rel[0] == '/') return rel;
    return root() + "/" + rel;
}

std::map<std::type_index, std::function<std::unique_ptr<Asset>(const std::string&)>>& Assets::loaders() {
    static std::map<std::type_index, std::function<std::unique_ptr<Asset>(const std::string&)>> l;
    return l;
}

const Asset* Assets::getAny(std::type_index t, const std::string& rel) {
    auto key = std::make_pair(t, rel);
    auto it = cache().find(key);
    if (it != cache().end()) return it->second.get();
    auto l = loaders().find(t);
    if (l == loaders().end()) throw std::runtime_error("no loader for assets like \"" + rel + "\"");
    std::unique_ptr<Asset> a = l->second(rel);
    if (!a) throw std::runtime_error("could not load \"" + rel + "\"");
    a->path = rel;
    const Asset* p = a.get();
    cache()[key] = std::move(a);
    return p;
}

void Assets::clear() { cache().clear(); }

}  // namespace pz
