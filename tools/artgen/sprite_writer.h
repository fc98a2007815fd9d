// Saves generated pictures under the output folder and keeps the list the
// renderer reads (sprites.json: pixels per unit and pivot of every file).
#pragma once

#include <array>
#include <string>

#include <nlohmann/json.hpp>

#include "image.h"

namespace pz::artgen {

struct SpriteInfo {
    float pixelsPerUnit = 100;
    std::array<float, 2> pivot{0.5f, 0.5f};
    // Nine-slice borders in pixels (left, top, right, bottom); all 0 = not sliced.
    std::array<int, 4> border{0, 0, 0, 0};
};

class SpriteWriter {
  public:
    explicit SpriteWriter(std::string outDir);

    // rel is the path under the output folder, e.g. "hero/ninja_fly_0.png".
    void save(const std::string& rel, const Image& img, const SpriteInfo& info = {});
    // Writes sprites.json; call once after every save.
    void writeManifest() const;
    size_t count() const { return sprites_.size(); }

  private:
    std::string outDir_;
    nlohmann::json sprites_ = nlohmann::json::object();
};

}  // namespace pz::artgen
