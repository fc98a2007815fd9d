// Flying levels: obstacle columns, gold, diamond, fruit, finish door, the two
// looping sky segments and the floor and ceiling strips.
#include <cmath>
#include <numbers>

#include "drawers.h"
#include "motifs.h"

namespace pz::artgen {

namespace {

constexpr float kTwoPi = 2 * std::numbers::pi_v<float>;

// 1 x 8 units; the cap sits at the gap end (bottom for the top column).
Image column(bool capAtTop) {
    Image img(100, 800);
    const Color body = pal::sand;
    Mask shaft = img.mask();
    shaft.rect(14, -4, 72, 808);
    img.paint(shaft, body);
    for (float x : {26.0f, 44.0f, 62.0f}) {
        Mask flute = img.mask();
        flute.rect(x, 0, 6, 800);
        img.flat(flute, darker(body, 0.85f));
    }
    Mask light = img.mask();
    light.rect(18, 0, 5, 800);
    img.flat(light, lighter(body, 0.35f));
    float capY = capAtTop ? 2 : 800 - 2 - 46;
    Mask cap = img.mask();
    cap.roundRect(3, capY, 94, 46, 10);
    img.paint(cap, lighter(body, 0.15f));
    Mask band = img.mask();
    band.rect(3, capY + (capAtTop ? 32 : 6), 94, 8);
    band.intersect(cap);
    img.flat(band, darker(body, 0.85f));
    return img;
}

Image door() {
    Image img(100, 160);
    Mask frame = img.mask();
    frame.roundRect(4, 4, 92, 152, 40).rect(4, 60, 92, 96);
    img.paint(frame, pal::stone);
    Mask leaf = img.mask();
    leaf.roundRect(18, 20, 64, 136, 30).rect(18, 60, 64, 96);
    img.paint(leaf, pal::wood);
    for (float x : {36.0f, 52.0f}) {
        Mask plank = img.mask();
        plank.rect(x, 22, 3, 134);
        plank.intersect(leaf);
        img.flat(plank, darker(pal::wood, 0.8f));
    }
    Mask knob = img.mask();
    knob.circle(70, 92, 5);
    img.paint(knob, pal::gold);
    Mask banner = img.mask();
    banner.star(50, 44, 12, 5, 5);
    img.paint(banner, pal::yellow);
    return img;
}

struct SkyTheme {
    Color top, bottom, far, near, cloud, sun;
    float phase;
};

// 20 x 6 units at 50 px per unit. Hills use whole periods across the width, so
// two copies side by side join without a seam.
Image sky(const SkyTheme& t) {
    const int w = 1000, h = 300;
    Image img(w, h);
    Mask all = img.mask();
    all.rect(0, 0, w, h);
    img.gradient(all, t.top, t.bottom, 0, h * 0.8f);
    Mask sun = img.mask();
    sun.circle(760, 80 + t.phase * 60, 38);
    img.paint(sun, t.sun, lighter(t.sun, 0.5f), 4);
    const float cloudAt[][3] = {{120, 60, 1.0f}, {380, 100, 0.8f}, {600, 45, 1.1f}, {880, 120, 0.7f}};
    for (const auto& c : cloudAt) {
        float s = c[2];
        Mask m = img.mask();
        m.circle(c[0], c[1], 22 * s).circle(c[0] + 26 * s, c[1] - 10 * s, 26 * s);
        m.circle(c[0] + 54 * s, c[1], 20 * s).roundRect(c[0] - 10 * s, c[1], 80 * s, 22 * s, 11 * s);
        img.paint(m, t.cloud, darker(t.cloud, 0.88f), 2);
    }
    Mask far = img.mask();
    far.where([&](float x, float y) {
        float ridge = 190 + 22 * std::sin(kTwoPi * 3 * x / w + t.phase) +
                      10 * std::sin(kTwoPi * 7 * x / w + 1.3f);
        return y > ridge;
    });
    img.paint(far, t.far);
    Mask near = img.mask();
    near.where([&](float x, float y) {
        float ridge = 235 + 18 * std::sin(kTwoPi * 2 * x / w + 2.0f + t.phase) +
                      8 * std::sin(kTwoPi * 5 * x / w);
        return y > ridge;
    });
    img.paint(near, t.near);
    return img;
}

// 20 x 0.64 units at 50 px per unit, seamless across the width.
Image strip(bool floor) {
    const int w = 1000, h = 32;
    Image img(w, h);
    Mask body = img.mask();
    if (floor) {
        body.rect(0, 6, w, h - 6);
        img.paint(body, pal::dirt);
        Mask grass = img.mask();
        grass.where([&](float x, float y) {
            return y < 13 + 3 * std::sin(kTwoPi * 40 * x / w) && y > 2;
        });
        img.paint(grass, pal::grass);
        for (int i = 0; i < 25; ++i) {
            Mask pebble = img.mask();
            pebble.ellipse(20 + i * 40 + (i % 3) * 7, 22 + (i % 2) * 4, 4, 2.5f);
            img.flat(pebble, darker(pal::dirt, 0.8f));
        }
    } else {
        body.rect(0, 0, w, h - 12);
        for (int i = 0; i < 25; ++i) {
            float x = i * 40.0f;
            body.polygon({{x + 4, 18}, {x + 36, 18}, {x + 20, float(h - 2 - (i % 2) * 5)}});
        }
        img.paint(body, pal::metal);
        Mask edge = img.mask();
        edge.rect(0, 0, w, 8);
        img.flat(edge, darker(pal::metal, 0.8f));
    }
    return img;
}

}  // namespace

void drawFlying(SpriteWriter& out) {
    out.save("flying/column_top.png", column(false));
    out.save("flying/column_bottom.png", column(true));
    Image gold(40, 40);
    coin(gold, 20, 20, 17);
    out.save("flying/gold.png", gold);
    Image diamond(45, 45);
    gem(diamond, 22.5f, 23, 19, pal::teal);
    out.save("flying/diamond.png", diamond);
    Image fruit(45, 45);
    orange(fruit, 22.5f, 23.5f, 19);
    out.save("flying/fruit.png", fruit);
    out.save("flying/door.png", door());

    SpriteInfo bg;
    bg.pixelsPerUnit = 50;
    out.save("flying/bg_day.png",
             sky({pal::skyTop, pal::skyBottom, pal::hillFar, pal::hillNear, pal::cloud,
                  pal::yellow, 0.0f}),
             bg);
    out.save("flying/bg_dusk.png",
             sky({pal::duskTop, pal::duskBottom, pal::duskHillFar, pal::duskHillNear,
                  pal::duskCloud, pal::orange, 1.5f}),
             bg);
    out.save("flying/floor.png", strip(true), bg);
    out.save("flying/ceiling.png", strip(false), bg);
}

}  // namespace pz::artgen
