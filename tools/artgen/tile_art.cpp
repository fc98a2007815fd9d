// Ground tiles: three 1-unit tiles for hand-built scenes and a 4x4 atlas of 64 px
// tiles (1 unit each) for Tiled maps. Tiles fill their square so they join
// without seams; only the open edges (grass tops, sides) get an outline.
#include <algorithm>
#include <cmath>

#include "drawers.h"

namespace pz::artgen {

namespace {

// The values are atlas positions, and the grass kinds must stay first because tile() tests t <=
// GrassSingle. The 16 kinds fill the 4x4 atlas; a further one would land at y = 256, outside it.
enum Tile {
    GrassTop,
    GrassLeft,
    GrassRight,
    GrassSingle,
    Dirt,
    DirtLeft,
    DirtRight,
    DirtBottom,
    Brick,
    Stone,
    Planks,
    Metal,
    Ice,
    Sand,
    WaterTop,
    Water,
    kTileCount
};

void dirtSpecks(Image& img, int s) {
    // Positions are fractions of the tile size, so the specks keep their places at 64 and 100 px.
    const float spots[][2] = {{0.2f, 0.55f}, {0.7f, 0.4f}, {0.45f, 0.8f}, {0.85f, 0.85f}, {0.1f, 0.9f}};
    for (const auto& p : spots) {
        Mask m = img.mask();
        m.ellipse(p[0] * s, p[1] * s, s * 0.06f, s * 0.04f);
        img.flat(m, darker(pal::dirt, 0.8f));
    }
}

void edge(Image& img, int s, bool left, bool right, bool bottom) {
    // Integer division gives a 2 px line at s = 64 and 3 px at s = 100, with 2 px as the minimum.
    const int w = std::max(2, s / 32);
    Mask m = img.mask();
    if (left) m.rect(0, 0, w, s);
    if (right) m.rect(s - w, 0, w, s);
    if (bottom) m.rect(0, s - w, s, w);
    img.flat(m, darker(pal::dirt));
}

Image tile(Tile t, int s) {
    Image img(s, s);
    Mask all = img.mask();
    all.rect(0, 0, s, s);
    // One unit of the 64 px design: 1 for atlas tiles and 1.5625 for the 100 px ones.
    const float u = s / 64.0f;
    switch (t) {
    case GrassTop:
    case GrassLeft:
    case GrassRight:
    case GrassSingle:
    case Dirt:
    case DirtLeft:
    case DirtRight:
    case DirtBottom: {
        img.flat(all, pal::dirt);
        dirtSpecks(img, s);
        bool l = t == GrassLeft || t == GrassSingle || t == DirtLeft;
        bool r = t == GrassRight || t == GrassSingle || t == DirtRight;
        edge(img, s, l, r, t == DirtBottom || t == GrassSingle);
        if (t <= GrassSingle) {
            Mask grass = img.mask();
            grass.where([&](float x, float y) {
                // The grass edge waves between 15u and 21u. Four whole periods fit the width, so
                // it has the same height at both sides and neighbouring tiles join.
                float lip = 18 * u + 3 * u * std::sin(x / s * 2 * 3.14159265f * 4);
                return y >= 2 * u && y < lip;
            });
            // Open sides lose 2u of grass so that the dark line drawn by edge() still shows there.
            if (l) grass.subtract(Mask(s, s).rect(0, 0, 2 * u, s));
            if (r) grass.subtract(Mask(s, s).rect(s - 2 * u, 0, 2 * u, s));
            img.paint(grass, pal::grass);
            Mask top = img.mask();
            // The outline along the top is inset in the same way: on a 64 px GrassSingle it starts
            // at x = 2 and is 60 wide.
            top.rect(l ? 2 * u : 0, 0, s - (l ? 2 * u : 0) - (r ? 2 * u : 0), 2 * u);
            img.flat(top, darker(pal::grass));
        }
        break;
    }
    case Brick: {
        img.flat(all, darker(pal::brick, 0.7f));
        for (int row = 0; row < 4; ++row)
            for (int col = -1; col < 2; ++col) {
                float x = col * 32 * u + (row % 2) * 16 * u;
                Mask b = img.mask();
                // A 29u by 13u brick in a 32u by 16u cell leaves 1.5u all round, which makes 3u of
                // mortar between bricks.
                b.rect(x + 1.5f * u, row * 16 * u + 1.5f * u, 29 * u, 13 * u);
                img.flat(b, pal::brick);
                Mask hi = img.mask();
                hi.rect(x + 1.5f * u, row * 16 * u + 1.5f * u, 29 * u, 2.5f * u);
                img.flat(hi, lighter(pal::brick, 0.25f));
            }
        break;
    }
    case Stone:
    case Metal:
    case Ice: {
        Color c = t == Stone ? pal::stone : t == Metal ? pal::metal : rgb(0xbfe9f7);
        img.flat(all, darker(c, 0.7f));
        Mask face = img.mask();
        face.roundRect(2 * u, 2 * u, 60 * u, 60 * u, 6 * u);
        img.flat(face, c);
        Mask hi = img.mask();
        hi.roundRect(6 * u, 6 * u, 24 * u, 6 * u, 3 * u);
        img.flat(hi, lighter(c, 0.45f));
        if (t == Metal) {
            Mask bolts = img.mask();
            for (float p : {10.0f, 54.0f})
                for (float q : {10.0f, 54.0f}) bolts.circle(p * u, q * u, 3 * u);
            img.flat(bolts, darker(c, 0.75f));
        }
        break;
    }
    case Planks: {
        img.flat(all, pal::wood);
        for (int i = 0; i < 4; ++i) {
            Mask seam = img.mask();
            seam.rect(0, i * 16 * u, s, 2 * u);
            // The upright joint alternates between 18u and 40u, so joints in adjacent boards do
            // not line up.
            seam.rect((i % 2 ? 40 : 18) * u, i * 16 * u, 2 * u, 16 * u);
            img.flat(seam, darker(pal::wood, 0.72f));
        }
        break;
    }
    case Sand: {
        img.flat(all, lighter(pal::sand, 0.3f));
        Mask dots = img.mask();
        // Multiplying and wrapping scatters the dots identically on each run: (4, 4), (27, 41),
        // (50, 18) and so on. The nine dots stay clear of the tile's edges.
        for (int i = 0; i < 9; ++i) dots.circle(((i * 23) % 60 + 4) * u, ((i * 37) % 60 + 4) * u, 1.5f * u);
        img.flat(dots, darker(pal::sand, 0.85f));
        break;
    }
    case WaterTop:
    case Water: {
        Mask body = img.mask();
        // Water fills the square, while WaterTop leaves the part above the wave clear. Two whole
        // periods make the surface join between tiles.
        body.where(
            [&](float x, float y) { return t == Water || y > 10 * u + 3 * u * std::sin(x / s * 2 * 3.14159265f * 2); });
        img.flat(body, pal::water);
        if (t == WaterTop) {
            Mask crest = img.mask();
            crest.where([&](float x, float y) {
                // Must stay the same formula as the body's surface above, or the 4u crest would
                // drift away from the water line.
                float top = 10 * u + 3 * u * std::sin(x / s * 2 * 3.14159265f * 2);
                return y > top && y < top + 4 * u;
            });
            img.flat(crest, withAlpha(lighter(pal::water, 0.5f), 220));
        }
        break;
    }
    case kTileCount:
        break;
    }
    return img;
}

}  // namespace

void drawTiles(SpriteWriter& out) {
    out.save("world/tiles/ground_top.png", tile(GrassTop, 100));
    out.save("world/tiles/ground_middle.png", tile(Dirt, 100));
    out.save("world/tiles/brick.png", tile(Brick, 100));

    // Atlas order (tile ids for Tiled, left to right, top to bottom) is the Tile enum.
    Image atlas(256, 256);
    for (int i = 0; i < kTileCount; ++i) {
        Image t = tile(static_cast<Tile>(i), 64);
        // For example Brick, number 8, goes to column 0 and row 2, at pixel (0, 128).
        int ox = (i % 4) * 64, oy = (i / 4) * 64;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) atlas.set(ox + x, oy + y, t.get(x, y));
    }
    SpriteInfo info;
    // 64 px at 64 pixels per unit makes an atlas tile one unit wide, matching the 100 px tiles
    // saved with the default.
    info.pixelsPerUnit = 64;
    out.save("world/tiles/tileset.png", atlas, info);
}

}  // namespace pz::artgen
