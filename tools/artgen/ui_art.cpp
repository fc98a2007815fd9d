// Interface art: nine-slice buttons and panel, stars, lock, counters' icons,
// round icon buttons, on-screen controls, the app icon and the test-ad card.
#include <cmath>
#include <string>

#include "drawers.h"
#include "motifs.h"

namespace pz::artgen {

namespace {

// 320x96 with a 32 px nine-slice border: corners in the border, bands horizontal.
Image button(Color face, int sink, std::uint8_t alpha = 255) {
    // Three stacked shapes: a dark lip, the face and a highlight. The alpha is applied to each
    // colour separately, because darker and lighter keep the alpha of the face passed in.
    Image img(320, 96);
    const Color lip = withAlpha(darker(face, 0.72f), alpha);
    Mask base = img.mask();
    // Taking sink off the height keeps the bottom at y = 93 while the top moves down.
    base.roundRect(3, 3 + sink, 314, 90 - sink, 28);
    img.paint(base, lip, withAlpha(darker(face, 0.5f), alpha), 3);
    Mask top = img.mask();
    // Pressed: the face sits lower and the lip shrinks.
    top.roundRect(3, 3 + sink, 314, sink ? 84.0f - sink : 80.0f, 28);
    img.flat(top, withAlpha(face, alpha));
    Mask shine = img.mask();
    shine.roundRect(20, 10 + sink, 280, 12, 6);
    img.flat(shine, withAlpha(lighter(face, 0.35f), alpha));
    return img;
}

Image panel() {
    Image img(512, 384);
    Mask m = img.mask();
    m.roundRect(4, 4, 504, 376, 36);
    img.paint(m, pal::uiFrame, darker(pal::uiFrame, 0.6f), 4);
    Mask inner = img.mask();
    // The inner corners end 44 px from the image's edge (18 + 26), inside the 48 px border that
    // drawUi sets, so slicing does not stretch them.
    inner.roundRect(18, 18, 476, 348, 26);
    img.paint(inner, pal::uiPanel, lighter(pal::uiFrame, 0.3f), 3);
    return img;
}

Image roundButton(int size, Color c) {
    Image img(size, size);
    float r = size / 2.0f - 4;
    Mask lip = img.mask();
    // The lip's centre is 4 px lower than the face's, so it shows mainly below. At size 96 the
    // face ends at y = 88 and the lip at 94.
    lip.circle(size / 2.0f, size / 2.0f + 3, r - 1);
    img.paint(lip, darker(c, 0.72f), darker(c, 0.5f), 3);
    Mask face = img.mask();
    face.circle(size / 2.0f, size / 2.0f - 1, r - 3);
    img.flat(face, c);
    return img;
}

Image pauseIcon() {
    Image img = roundButton(96, pal::orange);
    Mask bars = img.mask();
    // The bars are centred on x = 48 and sit slightly above the middle, following the raised face.
    bars.roundRect(32, 27, 11, 38, 3).roundRect(53, 27, 11, 38, 3);
    img.flat(bars, pal::white);
    return img;
}

Image soundIcon(bool on) {
    Image img = roundButton(96, on ? pal::green : pal::greyDark);
    Mask speaker = img.mask();
    speaker.rect(24, 37, 12, 20).polygon({{32, 37}, {48, 24}, {48, 70}, {32, 57}});
    img.flat(speaker, pal::white);
    Mask marks = img.mask();
    if (on) {
        for (float r : {12.0f, 22.0f}) {
            Mask ring = img.mask();
            // Each arc is a 4 px wide ring, with radii 11 to 15 and 21 to 25, cut to a wedge that
            // opens to the right of the speaker.
            ring.circle(48, 47, r + 3).subtract(Mask(96, 96).circle(48, 47, r - 1));
            ring.intersect(Mask(96, 96).polygon({{50, 47}, {80, 17}, {80, 77}}));
            marks.unite(ring);
        }
    } else {
        marks.capsule(Pt{56, 36}, Pt{74, 58}, 3.5f).capsule(Pt{74, 36}, Pt{56, 58}, 3.5f);
    }
    img.flat(marks, pal::white);
    return img;
}

Image backIcon() {
    Image img = roundButton(96, pal::blue);
    Mask arrow = img.mask();
    // Points run clockwise from the arrowhead's tip; the shaft is 18 px high.
    arrow.polygon({{22, 46}, {46, 24}, {46, 37}, {72, 37}, {72, 55}, {46, 55}, {46, 68}});
    img.flat(arrow, pal::white);
    return img;
}

Image control(const char* glyph) {
    Image img(128, 128);
    Mask disc = img.mask();
    disc.circle(64, 64, 58);
    img.paint(disc, withAlpha(pal::white, 90), withAlpha(pal::ink, 140), 3);
    Mask g = img.mask();
    // Held as a std::string so that == compares the text and not the pointers. An unknown glyph
    // matches no branch and yields a bare disc.
    const std::string k = glyph;
    if (k == "left") g.polygon({{34, 64}, {74, 36}, {74, 92}});
    if (k == "right") g.polygon({{94, 64}, {54, 36}, {54, 92}});
    if (k == "jump") g.polygon({{64, 30}, {94, 70}, {74, 70}, {74, 96}, {54, 96}, {54, 70}, {34, 70}});
    if (k == "swim") {
        // A small arrow up over two waves: a stroke up through water.
        g.polygon({{64, 26}, {86, 54}, {72, 54}, {72, 66}, {56, 66}, {56, 54}, {42, 54}});
        g.where([](float x, float y) {
            for (float row : {80.0f, 96.0f}) {
                // Two whole periods span x = 28 to 100 with a height of 5 px either way. Accepting
                // points within 3.5 px of the curve makes a stroke about 7 px thick.
                float wave = row + 5 * std::sin((x - 28) / 72 * 2 * 3.14159265f * 2);
                if (x > 28 && x < 100 && std::fabs(y - wave) < 3.5f) return true;
            }
            return false;
        });
    }
    if (k == "fire") {
        g.circle(64, 64, 24).subtract(Mask(128, 128).circle(64, 64, 16));
        // The cross is added after the ring's middle is removed, otherwise the subtraction would
        // take out its centre too.
        g.rect(61, 30, 6, 68).rect(30, 61, 68, 6);
    }
    img.flat(g, withAlpha(pal::white, 230));
    return img;
}

Image joystick(bool knob) {
    int s = knob ? 128 : 256;
    Image img(s, s);
    Mask m = img.mask();
    m.circle(s / 2.0f, s / 2.0f, s / 2.0f - 4);
    if (knob) {
        img.paint(m, withAlpha(pal::white, 200), withAlpha(pal::ink, 160), 3);
    } else {
        img.paint(m, withAlpha(pal::ink, 70), withAlpha(pal::white, 150), 4);
        Mask ticks = img.mask();
        // Four arrowheads pointing outwards. Their coordinates are fixed for the 256 px base, so a
        // change to s means changing them as well.
        ticks.polygon({{128, 18}, {142, 34}, {114, 34}}).polygon({{128, 238}, {142, 222}, {114, 222}});
        ticks.polygon({{18, 128}, {34, 114}, {34, 142}}).polygon({{238, 128}, {222, 114}, {222, 142}});
        img.flat(ticks, withAlpha(pal::white, 170));
    }
    return img;
}

Image appIcon() {
    Image img(256, 256);
    Mask bg = img.mask();
    bg.roundRect(4, 4, 248, 248, 48);
    img.gradient(bg, pal::skyTop, pal::skyBottom, 0, 256);
    Mask hill = img.mask();
    // Both circles have their centres below the image, so only their tops show as hills.
    // Intersecting with bg keeps them inside the rounded corners.
    hill.circle(70, 330, 140).circle(230, 320, 110);
    hill.intersect(bg);
    img.flat(hill, pal::hillNear);
    Mask column = img.mask();
    column.rect(196, 4, 40, 70).roundRect(188, 62, 56, 22, 6);
    column.intersect(bg);
    img.paint(column, pal::sand);
    // The flying ninja, point-scaled to fill the tile.
    Image hero = flyingHero(0, 0);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x) {
            // Maps 200 target pixels to 80 source pixels, 2.5 times larger: x = 5 reads column 2
            // and x = 199 reads column 79.
            Color c = hero.get(x * 80 / 200, y * 80 / 200);
            // Fully transparent pixels are skipped, or they would punch holes in the sky and
            // hills.
            if (c.a) img.set(20 + x, 40 + y, c);
        }
    coin(img, 206, 150, 22);
    Mask frame = img.mask();
    // A 6 px frame; the inner radius is smaller by the same 6 px, which keeps the width even round
    // the corners. It is drawn last to lie over the scene.
    frame.roundRect(4, 4, 248, 248, 48).subtract(Mask(256, 256).roundRect(10, 10, 236, 236, 42));
    img.flat(frame, darker(pal::skyTop, 0.6f));
    return img;
}

Image adCard() {
    Image img(640, 360);
    Mask card = img.mask();
    card.roundRect(4, 4, 632, 352, 32);
    img.paint(card, rgb(0x2b2f45), pal::ink, 4);
    Mask stripes = img.mask();
    // Slanted stripes: x + y is cut into steps of 24 and the even ones are kept. At y = 30, x = 50
    // gives 3 and stays dark, while x = 70 gives 4 and turns yellow.
    stripes.where([](float x, float y) { return y > 24 && y < 64 && int((x + y) / 24) % 2 == 0; });
    stripes.intersect(Mask(640, 360).roundRect(24, 24, 592, 40, 8));
    img.flat(stripes, pal::yellow);
    Mask play = img.mask();
    play.circle(320, 205, 70);
    img.paint(play, pal::red);
    Mask tri = img.mask();
    tri.polygon({{298, 170}, {298, 240}, {356, 205}});
    img.flat(tri, pal::white);
    return img;
}

}  // namespace

void drawUi(SpriteWriter& out) {
    SpriteInfo sliced;
    // The button's corners end at 31 px (3 + 28), just inside this border, so they keep their
    // shape when the middle stretches.
    sliced.border = {32, 32, 32, 32};
    out.save("ui/button_normal.png", button(pal::uiButton, 0), sliced);
    out.save("ui/button_hover.png", button(lighter(pal::uiButton, 0.2f), 0), sliced);
    out.save("ui/button_pressed.png", button(darker(pal::uiButton, 0.85f), 6), sliced);
    out.save("ui/button_disabled.png", button(pal::grey, 0, 200), sliced);
    SpriteInfo panelInfo;
    panelInfo.border = {48, 48, 48, 48};
    out.save("ui/panel.png", panel(), panelInfo);

    Image full(96, 96), empty(96, 96);
    // Both stars use the same centre and radius, so swapping the two sprites does not shift the
    // star.
    starShape(full, 48, 50, 44, true);
    starShape(empty, 48, 50, 44, false);
    out.save("ui/star_full.png", full);
    out.save("ui/star_empty.png", empty);
    Image lock(80, 96);
    padlock(lock, 40, 46, 44);
    out.save("ui/lock.png", lock);

    Image gold(64, 64), fruit(64, 64), ammo(64, 64), guard(64, 64);
    coin(gold, 32, 32, 28);
    // The apple sits 2 px lower than the other icons because its leaf and stem make it taller
    // above the centre than below.
    apple(fruit, 32, 34, 27);
    bullet(ammo, 32, 32, 54, pal::orange);
    shield(guard, 32, 32, 29);
    out.save("ui/icon_gold.png", gold);
    out.save("ui/icon_fruit.png", fruit);
    out.save("ui/icon_bullet.png", ammo);
    out.save("ui/icon_shield.png", guard);

    out.save("ui/pause.png", pauseIcon());
    out.save("ui/sound_on.png", soundIcon(true));
    out.save("ui/sound_off.png", soundIcon(false));
    out.save("ui/back.png", backIcon());
    out.save("ui/joystick_base.png", joystick(false));
    out.save("ui/joystick_knob.png", joystick(true));
    out.save("ui/btn_left.png", control("left"));
    out.save("ui/btn_right.png", control("right"));
    out.save("ui/btn_jump.png", control("jump"));
    out.save("ui/btn_fire.png", control("fire"));
    out.save("ui/btn_swim.png", control("swim"));
    out.save("ui/app_icon.png", appIcon());
    SpriteInfo cardInfo;
    // The card's corners end at 36 px (4 + 32), so a 40 px border contains them.
    cardInfo.border = {40, 40, 40, 40};
    out.save("ui/ad_card.png", adCard(), cardInfo);
}

}  // namespace pz::artgen
