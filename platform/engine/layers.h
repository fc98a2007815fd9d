#pragma once
// Layer names (0–31), as the scenes and ray-cast masks name them. Loaded from assets/layers.json.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pz {

class Layers {
  public:
    static void setNames(std::vector<std::string> names);
    /// -1 when unknown.
    static int index(std::string_view name);
    static std::string name(int index);
    /// Bit mask of the named layers (unknown names are ignored).
    static uint32_t mask(std::initializer_list<std::string_view> names);
};

}  // namespace pz
