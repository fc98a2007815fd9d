#include "platform/ui/canvas.h"

#include <algorithm>

namespace pz {
namespace {
std::vector<Canvas*>& canvases() {
    static std::vector<Canvas*> c;
    return c;
}
}  // namespace

Canvas::Canvas() { canvases().push_back(this); }
Canvas::~Canvas() { std::erase(canvases(), this); }
const std::vector<Canvas*>& Canvas::all() { return canvases(); }

float Canvas::scaleFor(const Rect& viewport) const {
    return referenceResolution.y > 0 ? viewport.h / referenceResolution.y : 1;
}

}  // namespace pz
