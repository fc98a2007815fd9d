#include "platform/engine/layers.h"

namespace pz {
namespace {
std::vector<std::string>& names() {
    static std::vector<std::string> n{"Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI"};
    return n;
}
}  // namespace

void Layers::setNames(std::vector<std::string> n) {
    if (n.size() > 32) n.resize(32);
    names() = std::move(n);
}

int Layers::index(std::string_view name) {
    auto& n = names();
    for (size_t i = 0; i < n.size(); ++i)
        if (!n[i].empty() && n[i] == name) return static_cast<int>(i);
    return -1;
}

std::string Layers::name(int i) {
    auto& n = names();
    return (i >= 0 && i < static_cast<int>(n.size())) ? n[i] : std::string();
}

uint32_t Layers::mask(std::initializer_list<std::string_view> list) {
    uint32_t m = 0;
    for (auto s : list)
        if (int i = index(s); i >= 0) m |= 1u << i;
    return m;
}

}  // namespace pz
