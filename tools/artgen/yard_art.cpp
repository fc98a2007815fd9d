// The practice yard's own pieces: the cat (side view, four legs and a tail), the girl (dress and
// ponytail) and the fire patches the cat is hurt by. Flat shapes with outlines, facing right,
// like the heroes.
#include <cmath>
#include <string>

#include "drawers.h"

namespace pz::artgen {

namespace {

const Color kFur = rgb(0xf0a040), kStripe = rgb(0xc46a1e), kBelly = rgb(0xfbe3c0);
const Color kDress = rgb(0xd94f8c), kHair = rgb(0x5a3220);

struct CatPose {
    float dy = 0;               // body lift
    float front = 0, back = 0;  // leg swing, degrees from straight down
    float tail = 150;           // tail direction
    bool eyesShut = false, mouthOpen = false;
    float tilt = 0;  // whole-body turn (hurt, death)
};

// 80x64: body centre (38, 36), head (60, 26).
Image drawCat(const CatPose& p) {
    Image img(80, 64);
    Pt c{40, 36};
    auto at = [&](float x, float y) { return rotate(Pt{x, y + p.dy}, c, p.tilt); };
    auto leg = [&](Pt hip, float deg, Color col) {
        Pt foot = along(hip, deg, 13);
        img.paint(img.mask().capsule(hip, foot, 3.6f), col);
    };
    // Far legs first, a shade darker.
    leg(at(26, 42), p.back + 10, darker(kFur, 0.85f));
    leg(at(50, 42), p.front - 10, darker(kFur, 0.85f));
    // Tail.
    Pt base = at(16, 32);
    Pt mid = along(base, p.tail, 12), tip = along(mid, p.tail + 25, 10);
    img.paint(img.mask().capsule(base, mid, 3.4f).unite(img.mask().capsule(mid, tip, 3.0f)), kFur);
    // Body and stripes.
    Pt b = at(37, 36);
    img.paint(img.mask().ellipse(b.x, b.y, 21, 11, p.tilt), kFur);
    for (float x : {28.f, 35.f, 42.f}) {
        Pt s = at(x, 27);
        img.flat(img.mask().ellipse(s.x, s.y, 2.2f, 5, p.tilt).intersect(img.mask().ellipse(b.x, b.y, 20, 10, p.tilt)),
                 kStripe);
    }
    Pt belly = at(38, 43);
    img.flat(img.mask().ellipse(belly.x, belly.y, 13, 3.5f, p.tilt), kBelly);
    // Near legs.
    leg(at(28, 42), p.back, kFur);
    leg(at(48, 42), p.front, kFur);
    // Head with ears.
    Pt h = at(60, 25);
    Mask ears = img.mask()
                    .polygon({at(51, 20), at(54, 8), at(59, 17)})
                    .unite(img.mask().polygon({at(61, 16), at(67, 7), at(69, 20)}));
    img.paint(ears, kFur);
    img.paint(img.mask().circle(h.x, h.y, 11), kFur);
    Pt muzzle = at(64, 30);
    img.flat(img.mask().ellipse(muzzle.x, muzzle.y, 6, 4, p.tilt), kBelly);
    Pt nose = at(68, 27);
    img.flat(img.mask().circle(nose.x, nose.y, 1.6f), rgb(0xd0606a));
    for (float x : {58.f, 65.f}) {
        Pt e = at(x, 22);
        if (p.eyesShut)
            img.flat(img.mask().capsule(Pt{e.x - 2, e.y}, Pt{e.x + 2, e.y}, 0.9f), pal::ink);
        else
            img.flat(img.mask().circle(e.x, e.y, 2), pal::ink);
    }
    if (p.mouthOpen) {
        Pt m = at(65, 33);
        img.flat(img.mask().circle(m.x, m.y, 1.8f), rgb(0x7a2030));
    }
    return img;
}

struct GirlPose {
    float legFront = 6, legBack = -6, armFront = 14, armBack = -14, dy = 0;
};

// 80x80 like the heroes: hips near (40, 56), head (42, 24).
Image drawGirl(const GirlPose& p) {
    Image img(80, 80);
    auto at = [&](float x, float y) { return Pt{x, y + p.dy}; };
    auto limb = [&](Pt root, float deg, float len, float r, Color col, Color end) {
        Pt tip = along(root, deg, len);
        img.paint(img.mask().capsule(root, tip, r), col);
        img.paint(img.mask().circle(tip.x, tip.y, r + 0.6f), end);
    };
    // Ponytail behind the head.
    Pt tail = at(26, 26);
    img.paint(img.mask().ellipse(tail.x, tail.y, 6, 10, 25), kHair);
    limb(at(36, 40), p.armBack, 12, 3.2f, darker(pal::skinLight, 0.9f), darker(pal::skinLight, 0.9f));
    limb(at(37, 58), p.legBack, 11, 3.6f, darker(pal::skinLight, 0.9f), pal::ink);
    // The dress: a bell from the shoulders to the knees.
    Mask dress = img.mask().polygon({at(34, 36), at(48, 36), at(55, 61), at(27, 61)});
    img.paint(dress.unite(img.mask().roundRect(33, 34 + p.dy, 16, 10, 4)), kDress);
    img.flat(img.mask().rect(29, 55 + p.dy, 24, 3).intersect(dress), lighter(kDress, 0.4f));
    limb(at(44, 58), p.legFront, 11, 3.6f, pal::skinLight, pal::ink);
    // Head, hair and face.
    Pt h = at(42, 23);
    img.paint(img.mask().circle(h.x, h.y, 13), pal::skinLight);
    Mask hair = img.mask().circle(h.x - 1, h.y - 4, 13.5f).subtract(img.mask().ellipse(h.x + 5, h.y + 5, 11, 10));
    img.paint(hair, kHair);
    img.flat(img.mask().circle(h.x + 11, h.y - 11, 3), pal::yellow);  // a hair clip
    img.flat(img.mask().circle(h.x + 6, h.y + 1, 2), pal::ink);
    img.flat(img.mask().circle(h.x + 9, h.y + 6, 1.6f), rgb(0xe58a9a));
    limb(at(46, 40), p.armFront, 12, 3.2f, pal::skinLight, pal::skinLight);
    return img;
}

Image drawFire() {
    Image img(48, 40);
    Mask outer = img.mask()
                     .polygon({{4, 38},
                               {6, 22},
                               {12, 28},
                               {14, 10},
                               {22, 24},
                               {25, 2},
                               {31, 20},
                               {36, 9},
                               {38, 26},
                               {43, 20},
                               {44, 38}})
                     .unite(img.mask().ellipse(24, 33, 20, 6));
    img.paint(outer, rgb(0xf0602a));
    Mask inner = img.mask().polygon({{12, 38}, {15, 26}, {19, 30}, {24, 14}, {29, 29}, {33, 24}, {36, 38}});
    img.flat(inner, rgb(0xffc23a));
    img.flat(img.mask().ellipse(24, 35, 7, 3), rgb(0xfff2a8));
    return img;
}

}  // namespace

void drawYard(SpriteWriter& out) {
    // The cat's feet rest on the bottom of its collider: pivot a little above the middle.
    SpriteInfo cat;
    cat.pivot = {0.5f, 0.45f};
    auto saveCat = [&](const std::string& name, const CatPose& p) {
        out.save("yard/cat_" + name + ".png", drawCat(p), cat);
    };
    saveCat("idle", {});
    const float swing[4] = {28, 8, -24, 8};
    for (int i = 0; i < 4; ++i) {
        CatPose p;
        p.front = swing[i];
        p.back = -swing[i];
        p.dy = (i % 2) ? -1.5f : 0;
        p.tail = 140 + 8 * float(i % 2);
        saveCat("run_" + std::to_string(i), p);
    }
    saveCat("jump", {-2, 40, -40, 120});
    saveCat("fall", {0, -20, 25, 175});
    saveCat("hurt", {0, 10, -10, 200, true, true, -14});
    saveCat("death", {6, 80, 80, 100, true, false, 180});

    const float step[4] = {22, 0, -22, 0};
    out.save("yard/girl_idle.png", drawGirl({}));
    for (int i = 0; i < 4; ++i) {
        GirlPose p{step[i], -step[i], -step[i] * 0.7f, step[i] * 0.7f, (i % 2) ? 0.f : -1.f};
        out.save("yard/girl_walk_" + std::to_string(i) + ".png", drawGirl(p));
    }
    out.save("yard/fire.png", drawFire());
}

}  // namespace pz::artgen
