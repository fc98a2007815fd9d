#pragma once
// Assets named by scenes (sprites, clips, animation controllers, fonts): loaded once by path
// relative to assets/, cached for the run. Each kind registers its loader.
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>

namespace pz {

class Asset {
  public:
    virtual ~Asset() = default;
    /// Path relative to the assets folder, as the scene named it.
    std::string path;
};

class Assets {
  public:
    /// The assets folder: PZ_ASSETS, else share/pilot-zarvok/assets beside the binary's
    /// folder, else the source tree's assets/, else the install prefix's.
    static const std::string& root();
    static void setRoot(std::string dir);
    static std::string fullPath(const std::string& rel);

    /// A loader returns the asset or throws std::runtime_error naming the file.
    template <class A>
    static void setLoader(std::function<std::unique_ptr<A>(const std::string& rel)> load) {
        loaders()[typeid(A)] = [load](const std::string& rel) -> std::unique_ptr<Asset> { return load(rel); };
    }
    /// Loads (once) or throws std::runtime_error.
    template <class A>
    static const A* get(const std::string& rel) {
        return static_cast<const A*>(getAny(typeid(A), rel));
    }
    /// For tests: drop every cached asset.
    static void clear();

  private:
    static const Asset* getAny(std::type_index t, const std::string& rel);
    static std::map<std::type_index, std::function<std::unique_ptr<Asset>(const std::string&)>>& loaders();
};

}  // namespace pz
