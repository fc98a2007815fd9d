// Solid tiles merge into few boxes, and every walkable top surface is the top of one box.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/tilemap/solid_merge.h"

namespace pz {
namespace {

// '#' solid, '.' empty; rows from the top.
std::vector<TileRect> merge(const std::vector<std::string>& rows) {
    int h = int(rows.size()), w = int(rows[0].size());
    return mergeSolidTiles(w, h, [&](int x, int y) { return rows[size_t(y)][size_t(x)] == '#'; });
}

// The box covering tile (x, y), or null.
const TileRect* boxAt(const std::vector<TileRect>& boxes, int x, int y) {
    for (auto& b : boxes)
        if (x >= b.x && x < b.x + b.w && y >= b.y && y < b.y + b.h) return &b;
    return nullptr;
}

struct Case {
    const char* name;
    std::vector<std::string> rows;
    size_t boxes;
};

TEST(SolidMerge, FewBoxesAndOneBoxUnderEveryWalkableRun) {
    const Case cases[] = {
        {"empty", {"....", "...."}, 0},
        {"one floor row", {"......", "######"}, 1},
        {"a thick floor", {"......", "######", "######", "######"}, 1},
        {"a step up", {"...###", "######", "######"}, 2},
        {"a gap", {"##..##", "##..##"}, 2},
        {"a pillar on a floor", {"..#...", "..#...", "######"}, 2},
        {"a ledge over a floor", {".####.", "......", "######"}, 2},
        {"a checkerboard", {"#.#.", ".#.#"}, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<TileRect> boxes = merge(c.rows);
        EXPECT_EQ(boxes.size(), c.boxes);
        int h = int(c.rows.size()), w = int(c.rows[0].size());
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                bool solid = c.rows[size_t(y)][size_t(x)] == '#';
                const TileRect* b = boxAt(boxes, x, y);
                ASSERT_EQ(b != nullptr, solid) << "tile " << x << "," << y;
                // A tile with open space above is walked on: its whole run is one box, so a body
                // sliding along it meets no seam.
                if (!solid || (y > 0 && c.rows[size_t(y - 1)][size_t(x)] == '#')) continue;
                int x0 = x, x1 = x;
                while (x0 > 0 && c.rows[size_t(y)][size_t(x0 - 1)] == '#') --x0;
                while (x1 + 1 < w && c.rows[size_t(y)][size_t(x1 + 1)] == '#') ++x1;
                EXPECT_EQ(b->x, x0);
                EXPECT_EQ(b->w, x1 - x0 + 1);
                EXPECT_EQ(b->y, y);
            }
    }
}

}  // namespace
}  // namespace pz
