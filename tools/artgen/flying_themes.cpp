// The three looks of the flying levels (1–7 day, 8–14 dusk, 15–21 night): per theme a still
// sky, a slow layer with the sun (or moon) and clouds, far and near hills, the floor and
// ceiling strips and the obstacle columns. Layers are 20 x 6 units at 50 px per unit and use
// whole periods across their width, so two copies side by side join without a seam.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>

#include "drawers.h"

namespace pz::artgen {

namespace {

constexpr float kTwoPi = 2 * std::numbers::pi_v<float>;
constexpr int kW = 1000, kH = 300;

enum class Skyline { Hills, Domes, Peaks };
enum class Pillar { Fluted, Brick, Crystal };

struct Theme {
    const char* name;
    Color top, bottom, sun, cloud, far, near, column, ground, groundTop, roof;
    Skyline skyline;
    Pillar pillar;
    bool night;
};

// Night columns glow a warm rose: the sky, hills, snowcaps and floor are all blues and whites,
// and an icy column vanished among them.
constexpr Color kNightColumn = rgb(0xc8467a);
// Dusk's brick columns stand on a violet stone floor under a slate roof: on brown earth and
// wood they were the floor's own colour.
constexpr Color kDuskFloor = rgb(0x3f3566);

const Theme kThemes[] = {
    {"day", pal::skyTop, pal::skyBottom, pal::yellow, pal::cloud, pal::hillFar, pal::hillNear, pal::sand, pal::dirt,
     pal::grass, pal::metal, Skyline::Hills, Pillar::Fluted, false},
    {"dusk", pal::duskTop, pal::duskBottom, pal::orange, pal::duskCloud, pal::duskHillFar, pal::duskHillNear,
     pal::brick, kDuskFloor, pal::duskHillFar, pal::greyDark, Skyline::Domes, Pillar::Brick, false},
    {"night", pal::nightTop, pal::nightBottom, pal::moon, pal::nightCloud, pal::nightHillFar, pal::nightHillNear,
     kNightColumn, pal::greyDark, pal::frost, pal::greyDark, Skyline::Peaks, Pillar::Crystal, true},
};

// A small fixed sequence for star places: the same bytes every run.
struct Lcg {
    std::uint32_t s;
    float next() {
        s = s * 1664525u + 1013904223u;
        return static_cast<float>(s >> 8) / static_cast<float>(1u << 24);
    }
};

Image sky(const Theme& t) {
    Image img(kW, kH);
    Mask all = img.mask();
    all.rect(0, 0, kW, kH);
    img.gradient(all, t.top, t.bottom, 0, kH * 0.85f);
    if (t.night) {
        Lcg r{7};
        for (int i = 0; i < 70; ++i) {
            float x = r.next() * kW, y = r.next() * kH * 0.6f, s = 0.8f + r.next() * 1.6f;
            Mask star = img.mask();
            star.circle(x, y, s);
            img.flat(star, withAlpha(pal::white, static_cast<std::uint8_t>(150 + r.next() * 105)));
        }
    }
    return img;
}

// The slowest moving layer: the sun or moon and the clouds.
Image clouds(const Theme& t) {
    Image img(kW, kH);
    Mask glow = img.mask();
    const float sx = 700, sy = t.night ? 70 : (t.skyline == Skyline::Domes ? 150 : 75);
    const float sr = t.skyline == Skyline::Domes ? 58 : 40;
    glow.circle(sx, sy, sr * 1.6f);
    img.shade(glow, [&](float x, float y) {
        float d = std::hypot(x - sx, y - sy) / (sr * 1.6f);
        return withAlpha(t.sun, static_cast<std::uint8_t>(std::max(0.f, 1 - d) * 90));
    });
    Mask sun = img.mask();
    sun.circle(sx, sy, sr);
    img.paint(sun, t.sun, darker(t.sun, 0.85f), 3);
    if (t.night) {
        for (auto c : {Pt{sx - 12, sy - 8}, Pt{sx + 14, sy + 10}, Pt{sx + 4, sy - 20}}) {
            Mask crater = img.mask();
            crater.circle(c.x, c.y, 6);
            img.flat(crater, darker(t.sun, 0.9f));
        }
    }
    const float cloudAt[][3] = {{90, 60, 1.0f}, {330, 105, 0.8f}, {520, 40, 1.1f}, {860, 125, 0.75f}};
    for (const auto& c : cloudAt) {
        float s = c[2];
        Mask m = img.mask();
        m.circle(c[0], c[1], 22 * s).circle(c[0] + 26 * s, c[1] - 10 * s, 26 * s);
        m.circle(c[0] + 54 * s, c[1], 20 * s).roundRect(c[0] - 10 * s, c[1], 80 * s, 22 * s, 11 * s);
        img.paint(m, withAlpha(t.cloud, t.night ? 200 : 235), darker(t.cloud, 0.88f), 2);
    }
    return img;
}

float ridge(Skyline s, float x, float base, float phase) {
    float u = x / kW;
    switch (s) {
    case Skyline::Hills:
        return base + 22 * std::sin(kTwoPi * 3 * u + phase) + 10 * std::sin(kTwoPi * 7 * u + 1.3f);
    case Skyline::Domes:
        return base + 10 * std::sin(kTwoPi * 2 * u + phase) + 5 * std::sin(kTwoPi * 9 * u);
    case Skyline::Peaks: {
        // Triangle waves: sharp summits.
        float a = std::fabs(std::fmod(5 * u + phase / kTwoPi + 10, 1.0f) - 0.5f) * 2;
        float b = std::fabs(std::fmod(11 * u + 0.3f, 1.0f) - 0.5f) * 2;
        return base - 40 + 70 * a + 14 * b;
    }
    }
    return base;
}

// A dome and two minarets standing on the far dunes at dusk.
void mosque(Image& img, float cx, float groundY, Color c) {
    Mask m = img.mask();
    m.rect(cx - 40, groundY - 40, 80, 44).circle(cx, groundY - 40, 30);
    m.polygon({{cx - 6, groundY - 76}, {cx + 6, groundY - 76}, {cx, groundY - 90}});
    for (float mx : {cx - 56, cx + 56}) {
        m.rect(mx - 6, groundY - 96, 12, 100);
        m.polygon({{mx - 8, groundY - 96}, {mx + 8, groundY - 96}, {mx, groundY - 118}});
    }
    img.paint(m, c);
}

Image hills(const Theme& t, bool nearLayer) {
    Image img(kW, kH);
    const float base = nearLayer ? 240 : 195;
    const float phase = nearLayer ? 2.0f : 0.0f;
    const Color c = nearLayer ? t.near : t.far;
    Mask land = img.mask();
    land.where([&](float x, float y) { return y > ridge(t.skyline, x, base, phase); });
    if (!nearLayer && t.skyline == Skyline::Domes) {
        img.paint(land, c);
        for (float x : {180.0f, 690.0f}) mosque(img, x, ridge(t.skyline, x, base, phase) + 6, c);
        return img;
    }
    img.paint(land, c);
    if (t.skyline == Skyline::Peaks && !nearLayer) {
        // Snow on the summits.
        Mask snow = img.mask();
        snow.where([&](float x, float y) {
            // Deepest on the summits, thinning to nothing down the slopes, with a ragged edge.
            float r = ridge(t.skyline, x, base, phase);
            float depth = std::clamp((base + 5 - r) * 0.9f - 6, 0.f, 30.f);
            return depth > 4 && y > r + 1 && y < r + depth + 3 * std::sin(x * 0.35f);
        });
        img.flat(snow, lighter(pal::frost, 0.4f));
    }
    if (nearLayer) {
        // A lighter lip along the ridge so the near hills read against the far ones.
        Mask lip = img.mask();
        lip.where([&](float x, float y) {
            float r = ridge(t.skyline, x, base, phase);
            return y > r + 2 && y < r + 7;
        });
        img.flat(lip, lighter(c, 0.25f));
    }
    return img;
}

// 1 x 8 units; the cap sits at the gap end (bottom for the top column).
Image column(const Theme& t, bool capAtTop) {
    Image img(100, 800);
    const Color body = t.column;
    Mask shaft = img.mask();
    shaft.rect(14, -4, 72, 808);
    img.paint(shaft, body);
    switch (t.pillar) {
    case Pillar::Fluted:
        for (float x : {26.0f, 44.0f, 62.0f}) {
            Mask flute = img.mask();
            flute.rect(x, 0, 6, 800);
            img.flat(flute, darker(body, 0.85f));
        }
        break;
    case Pillar::Brick:
        for (int row = 0; row < 40; ++row) {
            Mask joint = img.mask();
            joint.rect(14, row * 20.0f, 72, 3);
            float x = row % 2 ? 38 : 56;
            joint.rect(x, row * 20.0f, 3, 20);
            joint.intersect(shaft);
            img.flat(joint, darker(body, 0.7f));
        }
        break;
    case Pillar::Crystal:
        for (int k = 0; k < 16; ++k) {
            Mask facet = img.mask();
            float y = k * 50.0f;
            facet.polygon({{14, y}, {86, y + 25}, {86, y + 31}, {14, y + 6}});
            facet.intersect(shaft);
            img.flat(facet, lighter(body, 0.3f));
        }
        break;
    }
    Mask light = img.mask();
    light.rect(18, 0, 5, 800);
    img.flat(light, lighter(body, 0.35f));
    float capY = capAtTop ? 2 : 800 - 2 - 46;
    Mask cap = img.mask();
    cap.roundRect(3, capY, 94, 46, 10);
    img.paint(cap, t.night ? lighter(body, 0.3f) : lighter(body, 0.15f));
    Mask band = img.mask();
    band.rect(3, capY + (capAtTop ? 32 : 6), 94, 8);
    band.intersect(cap);
    img.flat(band, darker(body, 0.8f));
    return img;
}

// 20 x 0.64 units, seamless across the width.
Image strip(const Theme& t, bool floor) {
    const int w = kW, h = 32;
    Image img(w, h);
    Mask body = img.mask();
    if (floor) {
        body.rect(0, 6, w, h - 6);
        img.paint(body, t.ground);
        Mask top = img.mask();
        top.where([&](float x, float y) { return y < 13 + 3 * std::sin(kTwoPi * 40 * x / w) && y > 2; });
        img.paint(top, t.groundTop);
        for (int i = 0; i < 25; ++i) {
            Mask pebble = img.mask();
            pebble.ellipse(20 + i * 40 + (i % 3) * 7, 22 + (i % 2) * 4, 4, 2.5f);
            img.flat(pebble, darker(t.ground, 0.8f));
        }
    } else {
        body.rect(0, 0, w, h - 12);
        for (int i = 0; i < 25; ++i) {
            float x = i * 40.0f;
            body.polygon({{x + 4, 18}, {x + 36, 18}, {x + 20, float(h - 2 - (i % 2) * 5)}});
        }
        img.paint(body, t.roof);
        Mask edge = img.mask();
        edge.rect(0, 0, w, 8);
        img.flat(edge, darker(t.roof, 0.8f));
    }
    return img;
}

}  // namespace

void drawFlyingThemes(SpriteWriter& out) {
    SpriteInfo layer;
    layer.pixelsPerUnit = 50;
    for (const Theme& t : kThemes) {
        const std::string dir = std::string("flying/") + t.name + "/";
        out.save(dir + "sky.png", sky(t), layer);
        out.save(dir + "clouds.png", clouds(t), layer);
        out.save(dir + "hills_far.png", hills(t, false), layer);
        out.save(dir + "hills_near.png", hills(t, true), layer);
        out.save(dir + "floor.png", strip(t, true), layer);
        out.save(dir + "ceiling.png", strip(t, false), layer);
        out.save(dir + "column_top.png", column(t, false));
        out.save(dir + "column_bottom.png", column(t, true));
    }
}

}  // namespace pz::artgen
