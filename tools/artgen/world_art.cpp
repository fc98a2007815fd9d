// Platform levels: enemies, bullets, boxes, fruit and pickups, and level props.
#include <cmath>
#include <string>

#include "drawers.h"
#include "motifs.h"

namespace pz::artgen {

namespace {

void eyePair(Image& img, float cx, float cy, float r, float lookX) {
    for (float dx : {-r * 1.2f, r * 1.2f}) {
        Mask w = img.mask();
        w.circle(cx + dx, cy, r);
        img.paint(w, pal::white, pal::ink, 2);
        Mask p = img.mask();
        p.circle(cx + dx + lookX, cy + 1, r * 0.5f);
        img.flat(p, pal::ink);
    }
}

// 0.8 x 0.7 units: a slime that squashes between its two steps.
Image walker(int frame) {
    Image img(80, 70);
    float squash = frame ? 4 : 0;
    Mask feet = img.mask();
    feet.ellipse(frame ? 22 : 26, 62, 9, 5).ellipse(frame ? 58 : 54, 62, 9, 5);
    img.paint(feet, rgb(0x6b2f7a));
    Mask body = img.mask();
    body.roundRect(8 - squash, 14 + squash, 64 + 2 * squash, 48 - squash, 22);
    img.paint(body, pal::purple);
    Mask belly = img.mask();
    belly.ellipse(40, 50, 18, 8);
    img.flat(belly, lighter(pal::purple, 0.3f));
    eyePair(img, 40, 32 + squash, 7, -2);
    Mask brow = img.mask();
    brow.capsule(Pt{25, 21 + squash}, Pt{36, 25 + squash}, 2).capsule(Pt{44, 25 + squash}, Pt{55, 21 + squash}, 2);
    img.flat(brow, pal::ink);
    return img;
}

// 0.8 x 0.64 units: a round bat, wings up then down.
Image flyer(int frame) {
    Image img(80, 64);
    Mask wings = img.mask();
    float tipY = frame ? 52 : 8;
    wings.polygon({{32, 30}, {4, tipY}, {10, 32}, {6, frame ? 40.0f : 24.0f}, {30, 40}});
    wings.polygon({{48, 30}, {76, tipY}, {70, 32}, {74, frame ? 40.0f : 24.0f}, {50, 40}});
    img.paint(wings, rgb(0x55407f));
    Mask body = img.mask();
    body.circle(40, 34, 16).polygon({{28, 24}, {30, 10}, {37, 20}}).polygon({{52, 24}, {50, 10}, {43, 20}});
    img.paint(body, rgb(0x7b5ea7));
    eyePair(img, 40, 32, 5, -1.5f);
    Mask fang = img.mask();
    fang.polygon({{35, 42}, {39, 42}, {37, 47}}).polygon({{41, 42}, {45, 42}, {43, 47}});
    img.flat(fang, pal::white);
    return img;
}

// 0.8 x 1.0 units: a potted plant whose mouth points left (mirror to turn).
Image plant() {
    Image img(80, 100);
    Mask stalk = img.mask();
    stalk.capsule(Pt{44, 76}, Pt{44, 44}, 4);
    img.paint(stalk, rgb(0x3f8f3f));
    Mask leaves = img.mask();
    leaves.ellipse(30, 64, 12, 5, -25).ellipse(58, 62, 12, 5, 25);
    img.paint(leaves, pal::green);
    Mask head = img.mask();
    head.circle(44, 34, 22);
    Mask mouth = img.mask();
    mouth.polygon({{6, 22}, {34, 34}, {6, 48}});
    head.subtract(mouth);
    img.paint(head, pal::red);
    Mask spots = img.mask();
    spots.circle(52, 22, 4).circle(60, 38, 3).circle(46, 48, 3);
    img.flat(spots, pal::white);
    Mask eye = img.mask();
    eye.circle(40, 22, 4);
    img.paint(eye, pal::ink);
    Mask pot = img.mask();
    pot.polygon({{22, 76}, {66, 76}, {60, 97}, {28, 97}});
    img.paint(pot, rgb(0xc0643c));
    Mask rim = img.mask();
    rim.roundRect(18, 72, 52, 10, 3);
    img.paint(rim, rgb(0xd9824f));
    return img;
}

Image ball(int size, Color c) {
    Image img(size, size);
    float r = size / 2.0f - 3;
    Mask m = img.mask();
    m.circle(size / 2.0f, size / 2.0f, r);
    img.paint(m, c);
    Mask shine = img.mask();
    shine.circle(size / 2.0f - r * 0.35f, size / 2.0f - r * 0.35f, r * 0.3f);
    img.flat(shine, lighter(c, 0.6f));
    return img;
}

// 0.8 x 0.8 units wooden crate; the broken pieces are its four quarters.
Image crate(int x0, int y0, int w, int h) {
    Image full(80, 80);
    Mask box = full.mask();
    box.rect(3, 3, 74, 74);
    full.paint(box, pal::wood);
    Mask inner = full.mask();
    inner.rect(13, 13, 54, 54);
    full.paint(inner, lighter(pal::wood, 0.15f), darker(pal::wood, 0.75f), 2);
    Mask brace = full.mask();
    brace.capsule(Pt{16, 64}, Pt{64, 16}, 5);
    brace.intersect(inner);
    full.paint(brace, pal::wood, darker(pal::wood, 0.75f), 2);
    Mask nails = full.mask();
    for (Pt p : {Pt{8, 8}, Pt{72, 8}, Pt{8, 72}, Pt{72, 72}}) nails.circle(p.x, p.y, 2);
    full.flat(nails, pal::greyDark);
    if (w == 80) return full;
    Image piece(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) piece.set(x, y, full.get(x0 + x, y0 + y));
    // A jagged broken edge: clear a saw-tooth along the inner sides.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int ex = x0 ? x : w - 1 - x, ey = y0 ? y : h - 1 - y;
            if (ex < 3 + (y % 8 < 4 ? y % 4 : 4 - y % 4) || ey < 3 + (x % 8 < 4 ? x % 4 : 4 - x % 4))
                piece.set(x, y, pal::clear);
        }
    return piece;
}

Image pickup(int size, void (*motif)(Image&, float, float, float)) {
    Image img(size, size);
    motif(img, size / 2.0f, size / 2.0f, size * 0.42f);
    return img;
}

Image bulletPickup() {
    Image img(50, 50);
    Mask crate = img.mask();
    crate.roundRect(4, 14, 42, 32, 5);
    img.paint(crate, rgb(0x5d7a4a));
    Mask band = img.mask();
    band.rect(4, 26, 42, 6);
    band.intersect(crate);
    img.flat(band, pal::yellow);
    bullet(img, 17, 9, 22, pal::orange);
    bullet(img, 33, 9, 22, pal::orange);
    return img;
}

Image shieldPickup() {
    Image img(50, 50);
    Mask glow = img.mask();
    glow.circle(25, 25, 23);
    img.shade(glow, [](float x, float y) {
        float d = std::sqrt((x - 25) * (x - 25) + (y - 25) * (y - 25)) / 23;
        return withAlpha(pal::teal, static_cast<std::uint8_t>(120 * (1 - d)));
    });
    shield(img, 25, 25, 19);
    return img;
}

Image flag(bool on) {
    Image img(60, 120);
    Mask pole = img.mask();
    pole.rect(10, 10, 6, 104);
    img.paint(pole, pal::grey);
    Mask knob = img.mask();
    knob.circle(13, 8, 5);
    img.paint(knob, pal::gold);
    Mask cloth = img.mask();
    if (on)
        cloth.polygon({{16, 14}, {56, 22}, {48, 32}, {56, 44}, {16, 48}});
    else
        cloth.polygon({{16, 60}, {34, 66}, {30, 78}, {36, 92}, {16, 96}});
    img.paint(cloth, on ? pal::green : pal::greyDark);
    Mask base = img.mask();
    base.roundRect(2, 108, 26, 10, 3);
    img.paint(base, pal::stone);
    return img;
}

Image trampoline() {
    Image img(100, 50);
    Mask legs = img.mask();
    legs.capsule(Pt{18, 24}, Pt{10, 46}, 3).capsule(Pt{82, 24}, Pt{90, 46}, 3);
    img.paint(legs, pal::greyDark);
    Mask spring = img.mask();
    for (int i = 0; i < 3; ++i) spring.capsule(Pt{38, 28.0f + i * 6}, Pt{62, 31.0f + i * 6}, 2);
    img.paint(spring, pal::grey);
    Mask pad = img.mask();
    pad.roundRect(6, 12, 88, 14, 7);
    img.paint(pad, pal::red);
    Mask stripe = img.mask();
    stripe.rect(6, 17, 88, 4);
    stripe.intersect(pad);
    img.flat(stripe, pal::white);
    return img;
}

Image slab(int w, int h, Color c, bool planks) {
    Image img(w, h);
    Mask m = img.mask();
    m.roundRect(2, 2, w - 4, h - 4, 6);
    img.paint(m, c);
    Mask top = img.mask();
    top.rect(2, 2, w - 4, h / 4.0f);
    top.intersect(m);
    img.flat(top, lighter(c, 0.3f));
    for (int x = planks ? 40 : 50; x < w - 10; x += planks ? 40 : 50) {
        Mask seam = img.mask();
        seam.rect(x, 4, 2, h - 8);
        img.flat(seam, darker(c, 0.78f));
    }
    return img;
}

Image spikes() {
    Image img(100, 40);
    Mask base = img.mask();
    base.rect(0, 30, 100, 10);
    img.paint(base, pal::greyDark);
    Mask teeth = img.mask();
    for (int i = 0; i < 4; ++i) teeth.polygon({{i * 25.0f + 1, 32}, {i * 25.0f + 12.5f, 4}, {i * 25.0f + 24, 32}});
    img.paint(teeth, pal::stone);
    return img;
}

Image water() {
    Image img(100, 100);
    Mask body = img.mask();
    body.where([](float x, float y) { return y > 12 + 4 * std::sin(x / 100 * 2 * 3.14159265f * 2); });
    img.flat(body, pal::water);
    Mask crest = img.mask();
    crest.where([&](float x, float y) {
        float top = 12 + 4 * std::sin(x / 100 * 2 * 3.14159265f * 2);
        return y > top && y < top + 5;
    });
    img.flat(crest, withAlpha(lighter(pal::water, 0.5f), 220));
    return img;
}

Image chest(bool open) {
    Image img(80, 70);
    Mask base = img.mask();
    base.roundRect(6, 32, 68, 34, 5);
    img.paint(base, pal::wood);
    if (open) {
        Mask inside = img.mask();
        inside.rect(10, 28, 60, 8);
        img.paint(inside, rgb(0x4a2c18));
        coin(img, 28, 30, 8);
        coin(img, 46, 28, 8);
        Mask lid = img.mask();
        lid.roundRect(6, 4, 68, 16, 6);
        img.paint(lid, lighter(pal::wood, 0.1f));
    } else {
        Mask lid = img.mask();
        lid.roundRect(4, 14, 72, 24, 10);
        img.paint(lid, lighter(pal::wood, 0.1f));
        Mask clasp = img.mask();
        clasp.roundRect(34, 30, 12, 14, 3);
        img.paint(clasp, pal::gold);
    }
    Mask bands = img.mask();
    bands.rect(16, 32, 6, 34).rect(58, 32, 6, 34);
    bands.intersect(base);
    img.flat(bands, pal::gold);
    return img;
}

Image exitDoor() {
    Image img(100, 160);
    Mask wall = img.mask();
    wall.rect(4, 10, 92, 146);
    img.paint(wall, pal::brick);
    for (int row = 0; row < 9; ++row) {
        Mask mortar = img.mask();
        mortar.rect(4, 26.0f + row * 16, 92, 2);
        img.flat(mortar, darker(pal::brick, 0.8f));
    }
    Mask dark = img.mask();
    dark.roundRect(20, 34, 60, 122, 30).rect(20, 80, 60, 76);
    img.paint(dark, rgb(0x2a2238), pal::stone, 5);
    Mask sign = img.mask();
    sign.roundRect(26, 4, 48, 22, 5);
    img.paint(sign, pal::green);
    Mask arrow = img.mask();
    arrow.polygon({{38, 12}, {54, 12}, {54, 8}, {64, 15}, {54, 22}, {54, 18}, {38, 18}});
    img.flat(arrow, pal::white);
    return img;
}

Image signpost() {
    Image img(70, 80);
    Mask post = img.mask();
    post.rect(31, 30, 8, 48);
    img.paint(post, darker(pal::wood, 0.85f));
    Mask board = img.mask();
    board.roundRect(4, 6, 62, 32, 5);
    img.paint(board, pal::wood);
    Mask lines = img.mask();
    lines.capsule(Pt{14, 16}, Pt{54, 16}, 1.5f).capsule(Pt{14, 26}, Pt{44, 26}, 1.5f);
    img.flat(lines, darker(pal::wood, 0.6f));
    return img;
}

}  // namespace

void drawWorld(SpriteWriter& out) {
    for (int f = 0; f < 2; ++f) {
        out.save("world/walker_" + std::to_string(f) + ".png", walker(f));
        out.save("world/flyer_" + std::to_string(f) + ".png", flyer(f));
    }
    out.save("world/plant_shooter.png", plant());
    out.save("world/enemy_bullet.png", ball(24, pal::red));
    Image hb(32, 16);
    bullet(hb, 16, 8, 28, pal::orange);
    out.save("world/hero_bullet.png", hb);

    out.save("world/box.png", crate(0, 0, 80, 80));
    const int quarters[4][2] = {{0, 0}, {40, 0}, {0, 40}, {40, 40}};
    for (int i = 0; i < 4; ++i)
        out.save("world/box_piece_" + std::to_string(i) + ".png", crate(quarters[i][0], quarters[i][1], 40, 40));

    out.save("world/apple.png", pickup(45, apple));
    out.save("world/banana.png", pickup(45, banana));
    out.save("world/cherries.png", pickup(45, cherries));
    out.save("world/fruit10.png", pickup(72, melon));
    out.save("world/bullet_pickup.png", bulletPickup());
    out.save("world/shield_pickup.png", shieldPickup());

    out.save("world/checkpoint_flag.png", flag(false));
    out.save("world/checkpoint_flag_on.png", flag(true));
    out.save("world/trampoline.png", trampoline());
    out.save("world/moving_platform.png", slab(200, 40, pal::metal, false));
    out.save("world/one_way_platform.png", slab(200, 24, pal::wood, true));
    out.save("world/spikes.png", spikes());
    out.save("world/water.png", water());
    out.save("world/chest_closed.png", chest(false));
    out.save("world/chest_open.png", chest(true));
    out.save("world/exit_door.png", exitDoor());
    out.save("world/sign.png", signpost());
}

}  // namespace pz::artgen
