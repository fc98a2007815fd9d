#include "platform/tilemap/solid_merge.h"

#include <map>
#include <utility>

namespace pz {

std::vector<TileRect> mergeSolidTiles(int width, int height, const std::function<bool(int, int)>& solid) {
    std::vector<TileRect> out;
    std::map<std::pair<int, int>, size_t> open;  // span (x, w) of the row above → box
    for (int y = 0; y < height; ++y) {
        std::map<std::pair<int, int>, size_t> next;
        for (int x = 0; x < width;) {
            if (!solid(x, y)) {
                ++x;
                continue;
            }
            int x0 = x;
            while (x < width && solid(x, y)) ++x;
            std::pair<int, int> span{x0, x - x0};
            if (auto it = open.find(span); it != open.end()) {
                out[it->second].h += 1;
                next[span] = it->second;
            } else {
                out.push_back({x0, y, x - x0, 1});
                next[span] = out.size() - 1;
            }
        }
        open = std::move(next);
    }
    return out;
}

}  // namespace pz
