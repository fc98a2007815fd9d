#pragma once
// Solid tiles merged into few boxes. Each row's runs of solid tiles become one box, and runs
// with the same span in the rows below join it. So every walkable top surface is the top of a
// single box, with no seam between tiles for a body to catch on.
#include <functional>
#include <vector>

namespace pz {

/// A box in tile coordinates (x right, y down): tiles x..x+w-1, y..y+h-1.
struct TileRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const TileRect&) const = default;
};

std::vector<TileRect> mergeSolidTiles(int width, int height, const std::function<bool(int x, int y)>& solid);

}  // namespace pz
