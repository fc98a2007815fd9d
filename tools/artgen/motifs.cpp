/*
 * Draws emblems such as a coin, an apple and a padlock onto an image the caller owns. Shapes are
 * placed by multiples of one size around a given centre, with y growing downwards, so the same
 * code serves small icons and large pictures. A step fills a mask, then colours it with paint,
 * which adds an outline, or flat, which does not. Later steps cover earlier ones, so the order of
 * the blocks is the stacking order. Nothing clears the image first, so an emblem can go on top of
 * a finished picture.
 */
#include "motifs.h"

namespace pz::artgen {

void coin(Image& img, float cx, float cy, float r) {
    Mask outer = img.mask();
    outer.circle(cx, cy, r);
    img.paint(outer, pal::gold);
    Mask ring = img.mask();
    ring.circle(cx, cy, r * 0.68f);
    // The ring's outline thins to 1 px for coins of radius 15 or less, where 2 px would crowd the
    // mark.
    img.paint(ring, lighter(pal::gold, 0.25f), darker(pal::gold, 0.8f), r > 15 ? 2 : 1);
    Mask mark = img.mask();
    // The corner radius is half the bar's width, so the ends are half circles: at r = 28 the bar
    // is 6.72 wide with radius 3.36.
    mark.roundRect(cx - r * 0.12f, cy - r * 0.42f, r * 0.24f, r * 0.84f, r * 0.12f);
    img.flat(mark, darker(pal::gold, 0.82f));
    Mask shine = img.mask();
    shine.ellipse(cx - r * 0.45f, cy - r * 0.45f, r * 0.16f, r * 0.28f, 45);
    img.flat(shine, pal::white);
}

void gem(Image& img, float cx, float cy, float r, Color c) {
    std::vector<Pt> outline = {{cx - r, cy - r * 0.3f},
                               {cx - r * 0.55f, cy - r * 0.8f},
                               {cx + r * 0.55f, cy - r * 0.8f},
                               {cx + r, cy - r * 0.3f},
                               {cx, cy + r}};
    Mask m = img.mask();
    m.polygon(outline);
    img.paint(m, c);
    Mask table = img.mask();
    // The table shares its top corners with the outline, and its lower edge lies on the line
    // through the widest points. Move these points together with the outline, or the facets stop
    // meeting.
    table.polygon({{cx - r * 0.55f, cy - r * 0.8f},
                   {cx + r * 0.55f, cy - r * 0.8f},
                   {cx + r * 0.3f, cy - r * 0.3f},
                   {cx - r * 0.3f, cy - r * 0.3f}});
    img.flat(table, lighter(c, 0.45f));
    Mask side = img.mask();
    side.polygon({{cx + r * 0.3f, cy - r * 0.3f}, {cx + r, cy - r * 0.3f}, {cx, cy + r}});
    img.flat(side, darker(c, 0.82f));
    Mask glint = img.mask();
    glint.star(cx - r * 0.45f, cy - r * 0.5f, r * 0.22f, r * 0.07f, 4);
    img.flat(glint, pal::white);
}

void apple(Image& img, float cx, float cy, float r) {
    Mask stem = img.mask();
    // The fixed half pixel keeps the stem visible when r is small; at r = 27 the radius is 2.93.
    stem.capsule(Pt{cx, cy - r * 0.6f}, Pt{cx + r * 0.15f, cy - r * 1.0f}, r * 0.09f + 0.5f);
    img.paint(stem, pal::brown);
    Mask leaf = img.mask();
    leaf.ellipse(cx + r * 0.42f, cy - r * 0.88f, r * 0.32f, r * 0.15f, -25);
    img.paint(leaf, pal::green);
    Mask body = img.mask();
    // The three circles go into one mask, so the outline runs round their union and not through
    // the fruit. The upper two, set apart by 0.72r, leave the dip at the top.
    body.circle(cx - r * 0.36f, cy + r * 0.05f, r * 0.62f).circle(cx + r * 0.36f, cy + r * 0.05f, r * 0.62f);
    body.circle(cx, cy + r * 0.3f, r * 0.6f);
    img.paint(body, pal::red);
    Mask shine = img.mask();
    shine.ellipse(cx - r * 0.45f, cy - r * 0.1f, r * 0.13f, r * 0.25f, 20);
    img.flat(shine, lighter(pal::red, 0.6f));
}

void banana(Image& img, float cx, float cy, float r) {
    Mask outer = img.mask();
    outer.circle(cx - r * 0.1f, cy - r * 0.35f, r * 1.0f);
    Mask bite = img.mask();
    // Cutting out an equal circle, shifted up and a little left, leaves a crescent about 0.43r
    // thick at its widest.
    bite.circle(cx - r * 0.25f, cy - r * 0.75f, r * 1.0f);
    outer.subtract(bite);
    Mask lower = img.mask();
    // Keeps only what lies below cy - 0.5r. This trims the right horn, where the brown tip goes;
    // the left horn ends lower, near cy - 0.2r, and is untouched.
    lower.rect(cx - r * 2, cy - r * 0.5f, r * 4, r * 2);
    outer.intersect(lower);
    img.paint(outer, pal::yellow);
    Mask tip = img.mask();
    tip.capsule(Pt{cx + r * 0.78f, cy - r * 0.05f}, Pt{cx + r * 0.92f, cy - r * 0.38f}, r * 0.1f + 0.5f);
    img.paint(tip, pal::brown);
}

void cherries(Image& img, float cx, float cy, float r) {
    Mask stems = img.mask();
    Pt top{cx + r * 0.15f, cy - r * 0.85f};
    // Both stems start at the same point and are painted before the fruit, which hides their lower
    // ends: each ends 0.3r from its cherry's centre, inside the 0.4r radius.
    stems.capsule(top, Pt{cx - r * 0.42f, cy + r * 0.15f}, r * 0.07f + 0.5f);
    stems.capsule(top, Pt{cx + r * 0.45f, cy + r * 0.25f}, r * 0.07f + 0.5f);
    img.paint(stems, rgb(0x4f8a3c));
    Mask leaf = img.mask();
    leaf.ellipse(top.x + r * 0.3f, top.y + r * 0.05f, r * 0.3f, r * 0.13f, 15);
    img.paint(leaf, pal::green);
    for (Pt c : {Pt{cx - r * 0.45f, cy + r * 0.45f}, Pt{cx + r * 0.45f, cy + r * 0.55f}}) {
        Mask m = img.mask();
        m.circle(c.x, c.y, r * 0.4f);
        img.paint(m, rgb(0xc9184a));
        Mask shine = img.mask();
        shine.circle(c.x - r * 0.14f, c.y - r * 0.14f, r * 0.09f + 0.5f);
        img.flat(shine, pal::pink);
    }
}

void orange(Image& img, float cx, float cy, float r) {
    Mask body = img.mask();
    // Lowered by 0.08r, so the body spans cy - 0.77r to cy + 0.93r and leaves room for the leaf
    // within r.
    body.circle(cx, cy + r * 0.08f, r * 0.85f);
    img.paint(body, pal::orange);
    Mask leaf = img.mask();
    leaf.ellipse(cx + r * 0.25f, cy - r * 0.8f, r * 0.3f, r * 0.14f, -20);
    img.paint(leaf, pal::green);
    Mask shine = img.mask();
    shine.ellipse(cx - r * 0.35f, cy - r * 0.2f, r * 0.14f, r * 0.24f, 30);
    img.flat(shine, lighter(pal::orange, 0.6f));
}

void melon(Image& img, float cx, float cy, float r) {
    Mask body = img.mask();
    body.ellipse(cx, cy, r, r * 0.86f);
    img.paint(body, rgb(0x3f9b4a));
    for (int i = -2; i <= 2; ++i) {
        Mask stripe = img.mask();
        // Stripes get shorter away from the middle to follow the rind: half heights are 0.8r,
        // 0.736r and 0.544r for i = 0, 1 and 2, with negative i mirrored by the square.
        stripe.ellipse(cx + i * r * 0.36f, cy, r * 0.09f, r * 0.8f * (1 - 0.08f * i * i));
        stripe.intersect(body);
        img.flat(stripe, rgb(0x2b7037));
    }
    Mask shine = img.mask();
    shine.ellipse(cx - r * 0.5f, cy - r * 0.45f, r * 0.12f, r * 0.22f, 40);
    img.flat(shine, lighter(pal::green, 0.6f));
    Mask stem = img.mask();
    stem.capsule(Pt{cx, cy - r * 0.82f}, Pt{cx + r * 0.12f, cy - r * 1.0f}, r * 0.07f + 0.5f);
    img.paint(stem, pal::brown);
}

void shield(Image& img, float cx, float cy, float r) {
    std::vector<Pt> pts = {{cx - r * 0.85f, cy - r * 0.75f}, {cx, cy - r * 0.95f}, {cx + r * 0.85f, cy - r * 0.75f},
                           {cx + r * 0.8f, cy + r * 0.05f},  {cx, cy + r * 0.95f}, {cx - r * 0.8f, cy + r * 0.05f}};
    Mask m = img.mask();
    m.polygon(pts);
    img.paint(m, pal::teal);
    Mask half = img.mask();
    // Shades the right half. The rectangle is clipped to the shield, and this must come before the
    // emblem or it would cover half of the star.
    half.rect(cx, cy - r, r, r * 2);
    half.intersect(m);
    img.flat(half, darker(pal::teal, 0.85f));
    Mask emblem = img.mask();
    emblem.star(cx, cy - r * 0.05f, r * 0.38f, r * 0.16f, 5);
    img.paint(emblem, pal::yellow);
}

void bullet(Image& img, float cx, float cy, float len, Color c) {
    float h = len * 0.42f;
    Mask casing = img.mask();
    casing.roundRect(cx - len / 2, cy - h / 2, len * 0.45f, h, h * 0.15f);
    img.paint(casing, pal::gold);
    Mask tip = img.mask();
    // The tip starts 0.05 len inside the casing and covers the join. With cx = 32 and len = 54 the
    // casing spans 5 to 29.3 and the tip 26.6 to 59.
    tip.roundRect(cx - len * 0.1f, cy - h / 2, len * 0.6f, h, h / 2);
    // Squares off the left end, which the h / 2 corner radius has rounded along with the nose.
    tip.rect(cx - len * 0.1f, cy - h / 2, h / 2, h);
    img.paint(tip, c);
    Mask shine = img.mask();
    shine.rect(cx - len * 0.05f, cy - h * 0.3f, len * 0.4f, h * 0.16f + 1);
    img.flat(shine, lighter(c, 0.5f));
}

void starShape(Image& img, float cx, float cy, float r, bool full) {
    Mask m = img.mask();
    m.star(cx, cy, r, r * 0.48f, 5);
    if (full) {
        img.paint(m, pal::yellow, darker(pal::orange, 0.8f), r > 30 ? 4 : 2);
        Mask shine = img.mask();
        shine.star(cx - r * 0.08f, cy - r * 0.1f, r * 0.45f, r * 0.22f, 5);
        // Limits the highlight to the left half of the star. The subtraction works on a copy of m.
        shine.intersect(Mask(m).subtract(Mask(img.width(), img.height()).rect(cx, cy - r, r, r * 2)));
        img.flat(shine, lighter(pal::yellow, 0.6f));
    } else {
        img.paint(m, rgb(0x6d7686, 200), rgb(0x3d4350), r > 30 ? 4 : 2);
    }
}

void padlock(Image& img, float cx, float cy, float r) {
    Mask shackle = img.mask();
    shackle.circle(cx, cy - r * 0.25f, r * 0.55f);
    shackle.subtract(Mask(img.width(), img.height()).circle(cx, cy - r * 0.25f, r * 0.33f));
    // The legs are 0.22r wide, the same as the ring (0.55r - 0.33r), and run 0.1r into the body,
    // which is painted later and hides their ends.
    shackle.rect(cx - r * 0.55f, cy - r * 0.25f, r * 0.22f, r * 0.4f);
    shackle.rect(cx + r * 0.33f, cy - r * 0.25f, r * 0.22f, r * 0.4f);
    img.paint(shackle, pal::grey);
    Mask body = img.mask();
    body.roundRect(cx - r * 0.8f, cy + r * 0.05f, r * 1.6f, r * 0.95f, r * 0.18f);
    img.paint(body, pal::gold);
    Mask hole = img.mask();
    hole.circle(cx, cy + r * 0.4f, r * 0.14f);
    hole.polygon({{cx - r * 0.08f, cy + r * 0.45f},
                  {cx + r * 0.08f, cy + r * 0.45f},
                  {cx + r * 0.12f, cy + r * 0.75f},
                  {cx - r * 0.12f, cy + r * 0.75f}});
    img.flat(hole, darker(pal::gold, 0.45f));
}

}  // namespace pz::artgen
