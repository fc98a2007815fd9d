// The platform world's second set: stomp enemies, question and gold boxes, coins, collected
// sparkles, the chest's opening frames, the information sign and two parallax layers.
#include <cmath>
#include <string>

#include "drawers.h"
#include "motifs.h"

namespace pz::artgen {

namespace {

constexpr float kPi = 3.14159265f;

// The eyes sit 1.3 radii either side of cx: with cx 40 and r 5 they centre on 33.5 and 46.5,
// leaving 3 px between the whites. Both pupils shift left by 0.3 r, so the creature looks left.
// Shut eyes become plain ink strokes.
void eyes(Image& img, float cx, float cy, float r, bool shut) {
    for (float dx : {-r * 1.3f, r * 1.3f}) {
        if (shut) {
            Mask lid = img.mask();
            lid.capsule(Pt{cx + dx - r, cy}, Pt{cx + dx + r, cy}, 1.5f);
            img.flat(lid, pal::ink);
            continue;
        }
        Mask w = img.mask();
        w.circle(cx + dx, cy, r);
        img.paint(w, pal::white, pal::ink, 2);
        Mask p = img.mask();
        p.circle(cx + dx - r * 0.3f, cy + 1, r * 0.5f);
        img.flat(p, pal::ink);
    }
}

// 0.8 x 0.7 units: a capped creature that waddles; squashed flat when hit.
Image stomper(int frame, Color cap, bool hit) {
    Image img(80, 70);
    // The two walk frames differ only in the feet, which shift 3 px left for frame 0 and 3 px
    // right otherwise.
    float squash = hit ? 14 : 0, lean = frame ? 3 : -3;
    Mask feet = img.mask();
    feet.ellipse(24 + lean, 64, 10, 5).ellipse(56 + lean, 64, 10, 5);
    img.paint(feet, darker(cap, 0.55f));
    Mask stalk = img.mask();
    // What squash adds to the top it takes from the height, so the stalk's bottom stays at y 62:
    // 34 + 28 normally, 42.4 + 19.6 when hit.
    stalk.roundRect(20, 34 + squash * 0.6f, 40, 28 - squash * 0.6f, 10);
    img.paint(stalk, pal::white);
    eyes(img, 40, 46 + squash * 0.4f, 5, hit);
    Mask top = img.mask();
    top.ellipse(40, 28 + squash, 36, 20 - squash * 0.5f);
    // Cutting the ellipse below y 36 leaves a dome. When hit, the centre drops to 42, the
    // half-height shrinks from 20 to 13 and the cut moves to 50, so the cap's top falls from y 8
    // to 29.
    top.subtract(img.mask().rect(0, 36 + squash, 80, 40));
    img.paint(top, cap);
    Mask dots = img.mask();
    dots.circle(26, 20 + squash, 5).circle(46, 14 + squash, 6).circle(60, 24 + squash, 4);
    // Clipping matters most when hit: the middle dot is then centred at y 28, above the cap's top
    // at 29, and would float over it.
    dots.intersect(top);
    img.flat(dots, lighter(cap, 0.55f));
    return img;
}

// 0.8 x 0.8 units: a box with a mark, bright while full and dull once emptied.
Image markedBox(Color face, bool gold, bool spent) {
    Image img(80, 80);
    // Rim and bolts take their shades from c, not face, so an emptied box dulls as a whole.
    Color c = spent ? darker(face, 0.7f) : face;
    Mask body = img.mask();
    body.roundRect(3, 3, 74, 74, 8);
    img.paint(body, c);
    Mask rim = img.mask();
    rim.roundRect(9, 9, 62, 62, 6);
    img.paint(rim, lighter(c, 0.2f), darker(c, 0.75f), 2);
    Mask bolts = img.mask();
    for (Pt p : {Pt{12, 12}, Pt{68, 12}, Pt{12, 68}, Pt{68, 68}}) bolts.circle(p.x, p.y, 3);
    img.flat(bolts, darker(c, 0.6f));
    if (gold) {
        if (!spent) coin(img, 40, 40, 20);
    } else if (!spent) {
        Mask q = img.mask();
        // The strokes join end to end in one mask, so the outline runs round the whole mark
        // without seams at the joints. The stem ends at y 51 and the dot starts at 52.5, close
        // enough for the outline to fill the gap with ink.
        q.capsule(Pt{30, 28}, Pt{36, 20}, 5).capsule(Pt{36, 20}, Pt{46, 20}, 5);
        q.capsule(Pt{46, 20}, Pt{50, 30}, 5).capsule(Pt{50, 30}, Pt{40, 40}, 5);
        q.capsule(Pt{40, 40}, Pt{40, 46}, 5).circle(40, 58, 5.5f);
        img.paint(q, pal::white, pal::ink, 2);
    }
    return img;
}

// 0.8 x 0.8: the crack that shows on a box after its first hit.
Image crack() {
    Image img(80, 80);
    Mask m = img.mask();
    m.capsule(Pt{40, 6}, Pt{34, 26}, 2).capsule(Pt{34, 26}, Pt{46, 40}, 2);
    m.capsule(Pt{46, 40}, Pt{38, 58}, 2).capsule(Pt{46, 40}, Pt{66, 46}, 1.5f);
    m.capsule(Pt{34, 26}, Pt{16, 30}, 1.5f);
    img.flat(m, rgb(0x3b2414));
    return img;
}

// 0.4 x 0.4: a coin turning: the width follows the cosine of its turn.
Image coinTurn(int frame) {
    Image img(40, 40);
    // Each frame turns the coin 45 degrees, so frames 0 to 3 give widths of 1, 0.71, 0 and 0.71,
    // and the cycle then repeats. Frame 0 uses the full coin drawing.
    float w = std::fabs(std::cos(frame * kPi / 4));
    if (w > 0.9f) {
        coin(img, 20, 20, 16);
        return img;
    }
    Mask m = img.mask();
    // The minimum keeps the edge-on coin of frame 2 visible as a 6 px sliver; a radius near zero
    // would cover no pixel centres.
    m.ellipse(20, 20, std::max(3.f, 16 * w), 16);
    img.paint(m, pal::gold, darker(pal::gold, 0.7f), 2);
    Mask edge = img.mask();
    edge.ellipse(20, 20, std::max(1.f, 8 * w), 11);
    img.flat(edge, lighter(pal::gold, 0.3f));
    return img;
}

// 0.6 x 0.6: the burst left where something was picked up.
Image sparkle(int frame, Color c) {
    Image img(60, 60);
    // Over frames 0, 1 and 2 the star grows through 8, 16 and 24 px, alpha fades through 255, 185
    // and 115, and the core shrinks through 7, 5 and 3. Frames past 3 would make alpha negative
    // and wrap it round to a high value.
    float r = 8 + frame * 8;
    unsigned char a = static_cast<unsigned char>(255 - frame * 70);
    Mask ring = img.mask();
    ring.star(30, 30, r, r * 0.35f, 4, frame * 20.f);
    img.flat(ring, withAlpha(c, a));
    Mask core = img.mask();
    core.circle(30, 30, std::max(2.f, 7 - frame * 2.f));
    img.flat(core, withAlpha(pal::white, a));
    return img;
}

// 0.8 x 0.8: gold rising out of the gold box, lower to higher.
Image goldRise(int frame) {
    Image img(80, 80);
    // The coin climbs 16 px a frame, from y 58 to 42 to 26; the glints rise at 10 and 12 px a
    // frame, so the group spreads as it goes up.
    coin(img, 40, 58 - frame * 16.f, 12);
    Mask glints = img.mask();
    glints.star(18, 50 - frame * 10.f, 6, 2, 4).star(62, 44 - frame * 12.f, 5, 2, 4);
    img.flat(glints, pal::yellow);
    return img;
}

// 0.8 x 0.7: the chest with its lid half up.
Image chestAjar() {
    Image img(80, 70);
    Mask base = img.mask();
    base.roundRect(6, 32, 68, 34, 5);
    img.paint(base, pal::wood);
    Mask glow = img.mask();
    // Painted after the base and before the lid, so it covers the base's top edge while the lid
    // hides part of it. The lid's lower edge slopes from y 30 at the left to 22 at the right, so
    // more glow shows on the right.
    glow.rect(10, 26, 60, 8);
    img.paint(glow, pal::yellow);
    Mask lid = img.mask();
    lid.polygon({{4, 30}, {76, 22}, {74, 8}, {6, 18}});
    img.paint(lid, lighter(pal::wood, 0.1f));
    Mask bands = img.mask();
    bands.rect(16, 32, 6, 34).rect(58, 32, 6, 34);
    bands.intersect(base);
    img.flat(bands, pal::gold);
    return img;
}

// 0.7 x 0.9: the sign of an information zone: an open book on a post.
Image infoSign() {
    Image img(70, 90);
    Mask post = img.mask();
    post.rect(31, 44, 8, 44);
    img.paint(post, darker(pal::wood, 0.85f));
    // The board reaches y 50 and the post starts at 44, so painting the board second hides the
    // post's upper end.
    Mask board = img.mask();
    board.roundRect(4, 4, 62, 46, 8);
    img.paint(board, pal::teal);
    Mask pages = img.mask();
    // The pages stop at x 34 and 36; the 2 px between them is filled by their ink outline and
    // reads as the spine.
    pages.polygon({{14, 16}, {34, 20}, {34, 40}, {14, 36}}).polygon({{56, 16}, {36, 20}, {36, 40}, {56, 36}});
    img.paint(pages, pal::white, pal::ink, 2);
    Mask lines = img.mask();
    for (int i = 0; i < 3; ++i)
        lines.capsule(Pt{18, 23.f + i * 5}, Pt{30, 26.f + i * 5}, 0.8f)
            .capsule(Pt{40, 26.f + i * 5}, Pt{52, 23.f + i * 5}, 0.8f);
    img.flat(lines, pal::greyDark);
    return img;
}

// 0.4 x 0.4: the bullet that flies out of a shooting plant (a seed).
Image seed() {
    Image img(40, 40);
    Mask m = img.mask();
    m.ellipse(20, 20, 14, 9);
    img.paint(m, rgb(0x8b5a2b));
    Mask shine = img.mask();
    shine.ellipse(15, 16, 5, 2.5f);
    img.flat(shine, lighter(rgb(0x8b5a2b), 0.5f));
    return img;
}

// The trampoline pressed down, its pad low over the springs.
Image trampolineDown() {
    Image img(100, 50);
    Mask legs = img.mask();
    legs.capsule(Pt{18, 34}, Pt{10, 46}, 3).capsule(Pt{82, 34}, Pt{90, 46}, 3);
    img.paint(legs, pal::greyDark);
    // The pad goes over the legs, hiding their upper ends at y 34.
    Mask pad = img.mask();
    pad.roundRect(4, 26, 92, 12, 6);
    img.paint(pad, pal::red);
    Mask stripe = img.mask();
    stripe.rect(4, 30, 92, 3);
    stripe.intersect(pad);
    img.flat(stripe, pal::white);
    return img;
}

// 16 x 6 units: rolling hills with clouds, far behind; or a nearer, darker ridge with
// bushes (transparent above). Both wrap left to right.
Image hills(bool near) {
    const int w = 1600, h = near ? 300 : 600;
    Image img(w, h);
    // Both sines make whole cycles across w, so the heights at x 0 and x w match and the layer
    // tiles; waves must stay an integer for that. The weights add up to 1, which keeps the ridge
    // within amp of base: base 380 and amp 60 stay between 320 and 440.
    auto ridge = [&](float x, float base, float amp, int waves) {
        return base -
               amp * (0.6f * std::sin(x / w * 2 * kPi * waves) + 0.4f * std::sin(x / w * 2 * kPi * (waves + 2) + 1));
    };
    if (!near) {
        Mask sky = img.mask();
        sky.rect(0, 0, w, h);
        img.gradient(sky, pal::skyTop, pal::skyBottom, 0, h);
        for (int i = 0; i < 5; ++i) {
            // Centres run from 160 to 1440 and a cloud reaches at most 70 px sideways, so none is
            // cut at the wrapping edge.
            float cx = 160 + i * 320.f, cy = 90 + (i % 2) * 60.f;
            Mask c = img.mask();
            c.ellipse(cx, cy, 70, 24).circle(cx - 30, cy - 14, 26).circle(cx + 22, cy - 20, 32);
            img.flat(c, withAlpha(pal::cloud, 235));
        }
        Mask far = img.mask();
        far.where([&](float x, float y) { return y > ridge(x, 380, 60, 2); });
        img.flat(far, pal::hillFar);
        return img;
    }
    Mask hill = img.mask();
    hill.where([&](float x, float y) { return y > ridge(x, 150, 50, 3); });
    // The hill mask runs to both side edges and the outline lies only outside it, so no vertical
    // line appears where copies meet.
    img.paint(hill, pal::hillNear);
    Mask bushes = img.mask();
    for (int i = 0; i < 8; ++i) {
        float x = 100 + i * 200.f;
        // Sinking the centres 10 px below the ridge roots the bushes in the hill; the tallest
        // circle tops out 18 px above the ridge height at x.
        float y = ridge(x, 150, 50, 3) + 10;
        bushes.circle(x - 16, y, 18).circle(x + 10, y - 6, 22).circle(x + 32, y + 2, 14);
    }
    img.paint(bushes, darker(pal::hillNear, 0.8f));
    return img;
}

}  // namespace

// Each drawer returns a finished image that goes straight to out.save under its path. The loop
// bounds set how many frames exist, and the drawers' growth and fade steps are sized for them, so
// change both together.
void drawLevel(SpriteWriter& out) {
    for (int f = 0; f < 2; ++f) {
        out.save("world/stomper_" + std::to_string(f) + ".png", stomper(f, pal::red, false));
        out.save("world/shooter_" + std::to_string(f) + ".png", stomper(f, pal::blue, false));
    }
    out.save("world/stomper_hit.png", stomper(0, pal::red, true));
    out.save("world/shooter_hit.png", stomper(0, pal::blue, true));
    out.save("world/box_crack.png", crack());
    out.save("world/box_soru.png", markedBox(pal::orange, false, false));
    out.save("world/box_soru_empty.png", markedBox(pal::orange, false, true));
    out.save("world/box_altin.png", markedBox(pal::gold, true, false));
    out.save("world/box_altin_empty.png", markedBox(pal::gold, true, true));
    for (int f = 0; f < 3; ++f) out.save("world/altin_box_arka_" + std::to_string(f) + ".png", goldRise(f));
    for (int f = 0; f < 4; ++f) out.save("world/coin_" + std::to_string(f) + ".png", coinTurn(f));
    for (int f = 0; f < 3; ++f) out.save("world/sparkle_" + std::to_string(f) + ".png", sparkle(f, pal::yellow));
    out.save("world/chest_ajar.png", chestAjar());
    out.save("world/info_sign.png", infoSign());
    out.save("world/plant_seed.png", seed());
    out.save("world/trampoline_down.png", trampolineDown());
    out.save("world/bg_hills_far.png", hills(false));
    out.save("world/bg_hills_near.png", hills(true));
}

}  // namespace pz::artgen
