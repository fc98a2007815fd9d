// Heroes: a small chibi rig (head, torso, capsule limbs, optional wings) posed per
// frame and dressed per skin. Every frame is 80x80 px = 0.8 units, facing right.
#include <algorithm>
#include <string>
#include <vector>

#include "drawers.h"

namespace pz::artgen {

namespace {

enum class Style { Ninja, Mask, Short, Curly };
enum class Eyes { Open, Squint, Cross };

struct Skin {
    const char* id;
    Style style;
    Color suit, pants, skin, hair, accent;
};

const Skin kSkins[] = {
    {"ninja", Style::Ninja, rgb(0x3a3f58), rgb(0x3a3f58), pal::skinLight, rgb(0x3a3f58), pal::red},
    {"maskman", Style::Mask, pal::red, pal::blue, pal::skinLight, pal::ink, pal::yellow},
    {"ali", Style::Short, pal::green, rgb(0x3b5ba5), pal::skinLight, pal::ink, pal::white},
    {"can", Style::Curly, pal::orange, rgb(0x4a4a5e), pal::skinDark, pal::brown, pal::yellow},
};

struct Pose {
    float tilt = 0, dx = 0, dy = 0;
    float armFront = 12, armBack = -12, legFront = 6, legBack = -6;
    int wing = -1;  // flap frame 0..2, -1 = no wings
    Eyes eyes = Eyes::Open;
    bool mouthOpen = false;
    float tailLift = 0;  // headband tails: 0 hanging, 1 streaming back
};

// Rig space: 80x80, hips near (40, 54), head centre (42, 24).
struct Rig {
    Pose pose;
    Pt map(Pt p) const {
        Pt r = rotate(p, Pt{40, 44}, pose.tilt);
        return Pt{r.x + pose.dx, r.y + pose.dy};
    }
    Pt at(float x, float y) const { return map(Pt{x, y}); }
};

const Pt kShoulderBack{35, 39}, kShoulderFront{46, 39};
const Pt kHipBack{36, 55}, kHipFront{44, 55};

void limb(Image& img, const Rig& rig, Pt root, float deg, float len, float r, Color c, float endR, Color endC,
          bool foot) {
    Pt a = rig.map(root);
    Pt b = rig.map(along(root, deg, len));
    Mask m = img.mask();
    m.capsule(a, b, r);
    img.paint(m, c);
    Mask e = img.mask();
    if (foot)
        e.ellipse(b.x + 1.5f, b.y + 1, endR + 1.5f, endR - 0.5f, rig.pose.tilt);
    else
        e.circle(b.x, b.y, endR);
    img.paint(e, endC);
}

void wing(Image& img, const Rig& rig, bool near) {
    static const float kDeg[] = {-150, -100, -55};
    float deg = kDeg[rig.pose.wing] + (near ? 0 : -12);
    Pt root = Pt{near ? 36.0f : 32.0f, near ? 40.0f : 37.0f};
    // Three feathers fanned from the shoulder make the silhouette read as a wing.
    Mask m = img.mask();
    const float len[] = {16, 13, 10};
    for (int i = 0; i < 3; ++i) {
        float d = deg + i * 16.0f * (deg < -100 ? 1.0f : -1.0f);
        Pt c = rig.map(along(root, d, len[i]));
        m.ellipse(c.x, c.y, len[i], 5, 90 - d + rig.pose.tilt);
    }
    img.paint(m, near ? pal::white : rgb(0xd9e4ee), rgb(0x8a98a8));
}

void eyes(Image& img, const Rig& rig, Eyes kind, Color white) {
    for (float ex : {48.0f, 55.5f}) {
        Pt c = rig.at(ex, 24);
        Mask m = img.mask();
        if (kind == Eyes::Open) {
            if (white.a) {
                Mask w = img.mask();
                w.ellipse(c.x, c.y, 3.5f, 4, rig.pose.tilt);
                img.flat(w, white);
            }
            m.ellipse(c.x + 0.5f, c.y, 2, 3, rig.pose.tilt);
            img.flat(m, pal::ink);
            Mask glint = img.mask();
            glint.circle(c.x + 1, c.y - 1.5f, 0.9f);
            img.flat(glint, pal::white);
        } else if (kind == Eyes::Squint) {
            m.capsule(rig.at(ex - 2.5f, 22), rig.at(ex + 2.5f, 24), 1);
            m.capsule(rig.at(ex + 2.5f, 24), rig.at(ex - 2.5f, 26), 1);
            img.flat(m, pal::ink);
        } else {
            m.capsule(rig.at(ex - 2.5f, 21.5f), rig.at(ex + 2.5f, 26.5f), 1);
            m.capsule(rig.at(ex + 2.5f, 21.5f), rig.at(ex - 2.5f, 26.5f), 1);
            img.flat(m, pal::ink);
        }
    }
}

void head(Image& img, const Rig& rig, const Skin& s) {
    const Pose& p = rig.pose;
    Pt hc = rig.at(42, 24);
    Mask skull = img.mask();
    skull.circle(hc.x, hc.y, 17);

    if (s.style == Style::Ninja) {
        // Headband tails flutter behind the hood.
        for (int i = 0; i < 2; ++i) {
            float deg = -35 - 45 * p.tailLift - i * 18;
            Pt root = Pt{27, 15};
            Mask t = img.mask();
            t.capsule(rig.map(root), rig.map(along(root, deg, 14 - i * 2)), 2.5f);
            img.paint(t, s.accent);
        }
        img.paint(skull, s.suit);
        Mask face = img.mask();
        face.roundRect(38, 18, 30, 12, 6);
        Mask faceR = img.mask();
        faceR.where([&](float x, float y) {
            Pt q = rotate(Pt{x - p.dx, y - p.dy}, Pt{40, 44}, -p.tilt);
            return face.at(int(q.x), int(q.y));
        });
        faceR.intersect(skull);
        img.flat(faceR, s.skin);
        Mask band = img.mask();
        band.where([&](float x, float y) {
            Pt q = rotate(Pt{x - p.dx, y - p.dy}, Pt{40, 44}, -p.tilt);
            return q.y >= 11 && q.y < 16;
        });
        band.intersect(skull);
        img.flat(band, s.accent);
        eyes(img, rig, p.eyes, pal::white);
        return;
    }

    img.paint(skull, s.skin);
    auto local = [&](auto test) {
        Mask m = img.mask();
        m.where([&](float x, float y) {
            Pt q = rotate(Pt{x - p.dx, y - p.dy}, Pt{40, 44}, -p.tilt);
            return test(q.x, q.y);
        });
        return m;
    };
    if (s.style == Style::Short) {
        Mask hair = local([](float x, float y) { return y < 15 + (x - 30) * 0.12f || x < 31; });
        hair.intersect(skull);
        img.flat(hair, s.hair);
    } else if (s.style == Style::Curly) {
        Mask curls = img.mask();
        for (Pt c : {Pt{28, 20}, Pt{30, 11}, Pt{39, 7}, Pt{49, 8}, Pt{56, 13}}) {
            Pt m = rig.map(c);
            curls.circle(m.x, m.y, 7);
        }
        img.paint(curls, s.hair);
        Mask cover = local([](float x, float y) { return y > 17 && x > 35; });
        cover.intersect(skull);
        img.flat(cover, s.skin);
    } else {
        Mask hair = local([](float x, float y) { return y < 13 || x < 29; });
        hair.intersect(skull);
        img.flat(hair, s.hair);
        Mask mask = local([](float x, float y) { return y > 18.5f && y < 29.5f && x > 40; });
        mask.intersect(skull);
        img.flat(mask, pal::ink);
    }
    Mask ear = img.mask();
    Pt ec = rig.at(33, 27);
    ear.circle(ec.x, ec.y, 2.5f);
    img.paint(ear, darker(s.skin, 0.9f));
    eyes(img, rig, p.eyes, s.style == Style::Mask ? pal::white : pal::clear);
    Mask mouth = img.mask();
    if (p.mouthOpen) {
        Pt mc = rig.at(53, 33);
        mouth.circle(mc.x, mc.y, 2.5f);
    } else if (p.eyes == Eyes::Open) {
        mouth.capsule(rig.at(50, 33), rig.at(56, 32), 1);
    } else {
        mouth.capsule(rig.at(50, 33.5f), rig.at(56, 33.5f), 1);
    }
    img.flat(mouth, rgb(0x8c3b3b));
}

void torso(Image& img, const Rig& rig, const Skin& s) {
    Mask body = img.mask();
    body.where([&](float x, float y) {
        const Pose& p = rig.pose;
        Pt q = rotate(Pt{x - p.dx, y - p.dy}, Pt{40, 44}, -p.tilt);
        float cx = std::clamp(q.x, 35.0f, 45.0f), cy = std::clamp(q.y, 40.0f, 51.0f);
        float dx = q.x - cx, dy = q.y - cy;
        return dx * dx + dy * dy <= 36;
    });
    img.paint(body, s.suit);
    auto local = [&](auto test) {
        Mask m = img.mask();
        m.where([&](float x, float y) {
            const Pose& p = rig.pose;
            Pt q = rotate(Pt{x - p.dx, y - p.dy}, Pt{40, 44}, -p.tilt);
            return test(q.x, q.y);
        });
        m.intersect(body);
        return m;
    };
    if (s.style == Style::Mask) {
        Mask em = img.mask();
        Pt c = rig.at(43, 45);
        em.star(c.x, c.y, 5.5f, 2.5f, 5, rig.pose.tilt);
        img.flat(em, s.accent);
    } else if (s.style == Style::Short) {
        img.flat(local([](float x, float y) { return y < 40 && x > 38 && x < 46; }), s.accent);
    } else if (s.style == Style::Curly) {
        img.flat(local([](float, float y) { return y > 43 && y < 47; }), s.accent);
    }
    Color belt = s.style == Style::Ninja ? s.accent : darker(s.pants, 0.8f);
    img.flat(local([](float, float y) { return y > 51 && y < 55; }), belt);
}

Image drawHero(const Skin& s, const Pose& pose) {
    Image img(80, 80);
    Rig rig{pose};
    if (pose.wing >= 0) wing(img, rig, false);
    limb(img, rig, kShoulderBack, pose.armBack, 12, 3.5f, darker(s.suit, 0.85f), 4,
         s.style == Style::Ninja ? s.suit : s.skin, false);
    limb(img, rig, kHipBack, pose.legBack, 12, 4, darker(s.pants, 0.85f), 4, pal::ink, true);
    torso(img, rig, s);
    limb(img, rig, kHipFront, pose.legFront, 12, 4, s.pants, 4, pal::ink, true);
    head(img, rig, s);
    if (pose.wing >= 0) wing(img, rig, true);
    limb(img, rig, kShoulderFront, pose.armFront, 12, 3.5f, s.suit, 4, s.style == Style::Ninja ? s.suit : s.skin,
         false);
    return img;
}

struct Frame {
    const char* name;
    Pose pose;
};

std::vector<Frame> platformFrames() {
    std::vector<Frame> f;
    f.push_back({"idle", Pose{}});
    const float legs[4][2] = {{40, -35}, {12, -10}, {-35, 40}, {-10, 12}};
    for (int i = 0; i < 4; ++i) {
        Pose p;
        p.tilt = 8;
        p.dy = (i % 2) ? -2.0f : 0.0f;
        p.legFront = legs[i][0];
        p.legBack = legs[i][1];
        p.armFront = -legs[i][0] * 1.1f;
        p.armBack = -legs[i][1] * 1.1f;
        p.tailLift = 1;
        f.push_back({i == 0 ? "run_0" : i == 1 ? "run_1" : i == 2 ? "run_2" : "run_3", p});
    }
    Pose jump;
    jump.dy = -3, jump.armFront = 115, jump.armBack = -150, jump.legFront = 55, jump.legBack = -15;
    jump.tailLift = 0.3f;
    f.push_back({"jump", jump});
    // The air jump: tucked in a half turn, knees up.
    Pose djump;
    djump.tilt = 35, djump.dy = -4, djump.armFront = 150, djump.armBack = 160, djump.legFront = 95;
    djump.legBack = 70, djump.eyes = Eyes::Squint, djump.tailLift = 0.8f;
    f.push_back({"double_jump", djump});
    Pose fall;
    fall.armFront = 120, fall.armBack = -120, fall.legFront = 18, fall.legBack = -18;
    fall.mouthOpen = true, fall.tailLift = -0.6f;
    f.push_back({"fall", fall});
    Pose hurt;
    hurt.tilt = -15, hurt.dx = -3, hurt.armFront = 95, hurt.armBack = -130;
    hurt.legFront = 25, hurt.legBack = -5, hurt.eyes = Eyes::Squint, hurt.mouthOpen = true;
    f.push_back({"hurt", hurt});
    Pose death;
    death.tilt = -90, death.dx = 5, death.dy = 18, death.armFront = 160, death.armBack = -160;
    death.legFront = 10, death.legBack = -10, death.eyes = Eyes::Cross;
    f.push_back({"death", death});
    Pose swim;
    swim.tilt = 70, swim.dx = -2, swim.dy = 6, swim.armFront = 175, swim.armBack = 140;
    swim.legFront = 15, swim.legBack = -20, swim.tailLift = 1;
    f.push_back({"swim", swim});
    return f;
}

}  // namespace

Image flyingHero(int skin, int wing) {
    Pose p;
    p.wing = wing;
    p.tilt = 6;
    p.armFront = 70.0f - wing * 10, p.armBack = 50.0f - wing * 10;
    p.legFront = -30, p.legBack = -45;
    p.tailLift = 1;
    p.dx = 2;
    return drawHero(kSkins[skin], p);
}

void drawHeroes(SpriteWriter& out) {
    for (int i = 0; i < 4; ++i) {
        const std::string id = kSkins[i].id;
        for (int w = 0; w < 3; ++w) out.save("hero/" + id + "_fly_" + std::to_string(w) + ".png", flyingHero(i, w));
        for (const Frame& f : platformFrames())
            out.save("hero/" + id + "_" + f.name + ".png", drawHero(kSkins[i], f.pose));
    }
}

}  // namespace pz::artgen
