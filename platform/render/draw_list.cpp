#include "platform/render/draw_list.h"

#include <algorithm>

namespace pz {
namespace {
std::vector<Drawable*>& registry() {
    static std::vector<Drawable*> r;
    return r;
}
uint64_t gGeneration = 0;
}  // namespace

Drawable::Drawable() {
    registry().push_back(this);
    ++gGeneration;
}
Drawable::~Drawable() {
    std::erase(registry(), this);
    ++gGeneration;
}
const std::vector<Drawable*>& Drawable::all() { return registry(); }
uint64_t Drawable::generation() { return gGeneration; }

}  // namespace pz
