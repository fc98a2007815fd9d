// The market and the shops: the room, its floor and doors, the catalogue's characters and the
// rifle. 100 px per world unit, as the other world art.
#include <string>

#include "drawers.h"
#include "motifs.h"

namespace pz::artgen {

namespace {

// 16 x 6 units: a warm shop wall with shelves of goods and two lamps.
Image marketRoom() {
    Image img(1600, 600);
    Mask wall = img.mask();
    wall.rect(0, 0, 1600, 600);
    img.gradient(wall, rgb(0x8a5a44), rgb(0x5e3b2e), 0, 600);
    // Thin dark lines every 200 px, two world units apart, split the wall into planks.
    for (int x = 0; x < 1600; x += 200) {
        Mask plank = img.mask();
        plank.rect(static_cast<float>(x), 0, 6, 600);
        img.flat(plank, darker(rgb(0x7a4e3b), 0.85f));
    }
    const Color goods[] = {pal::red, pal::gold, pal::green, pal::blue, pal::purple, pal::orange};
    for (int s = 0; s < 2; ++s) {
        float y = 150.f + s * 150.f;
        Mask shelf = img.mask();
        shelf.rect(80, y, 1440, 16);
        img.paint(shelf, pal::wood);
        for (int i = 0; i < 18; ++i) {
            Mask jar = img.mask();
            float x = 110.f + i * 78.f;
            // Every third item is a round jar; adding s shifts the pattern by one place on the
            // second shelf. The circle ends 2 px above the shelf, while the boxes stand on it.
            if ((i + s) % 3 == 0)
                jar.circle(x + 18, y - 22, 20);
            else
                jar.roundRect(x, y - 50, 36, 50, 8);
            // Stepping by 5 modulo 6 walks backwards through the colours (0, 5, 4, 3, 2, 1), so
            // neighbours differ. The second shelf starts one colour further on.
            img.paint(jar, goods[(i * 5 + s) % 6]);
        }
    }
    for (float x : {400.f, 1200.f}) {
        Mask cord = img.mask();
        // The cord ends at y = 40, exactly where the lampshade's narrow top begins.
        cord.rect(x - 2, 0, 4, 40);
        img.flat(cord, pal::ink);
        Mask lamp = img.mask();
        lamp.polygon({{x - 40, 70}, {x + 40, 70}, {x + 22, 40}, {x - 22, 40}});
        img.paint(lamp, pal::yellow);
    }
    return img;
}

// 16 x 1 units: boards with a darker edge on top.
Image marketFloor() {
    Image img(1600, 100);
    Mask floor = img.mask();
    floor.rect(0, 0, 1600, 100);
    img.gradient(floor, pal::wood, darker(pal::wood, 0.7f), 0, 100);
    Mask edge = img.mask();
    edge.rect(0, 0, 1600, 10);
    img.flat(edge, darker(pal::wood, 0.55f));
    for (int x = 0; x < 1600; x += 160) {
        Mask seam = img.mask();
        // Seams start at y = 10, so the dark edge above them stays unbroken.
        seam.rect(static_cast<float>(x), 10, 4, 90);
        img.flat(seam, darker(pal::wood, 0.6f));
    }
    return img;
}

// 1.2 x 2 units: an arched door with a sign above it.
Image door(Color body, Color sign) {
    Image img(120, 200);
    Mask frame = img.mask();
    frame.roundRect(6, 30, 108, 170, 50);
    img.paint(frame, darker(body, 0.7f));
    Mask leaf = img.mask();
    // Leaves 12 px of frame at the sides and top but none at the bottom, because frame and leaf
    // both reach the image's last row and the door stands on the floor.
    leaf.roundRect(18, 42, 84, 158, 40);
    img.paint(leaf, body);
    Mask knob = img.mask();
    knob.circle(86, 130, 6);
    img.paint(knob, pal::gold);
    Mask plate = img.mask();
    // Painted last, as the plate overlaps the top of the frame by 2 px.
    plate.roundRect(20, 2, 80, 30, 8);
    img.paint(plate, sign);
    return img;
}

// The catalogue's characters: round faces, each with its own colour and hat.
Image character(int id) {
    // The id indexes both tables without a check, so it must be 0 to 3. A new character needs an
    // entry in each table and a higher loop limit in drawShop.
    const Color bodies[] = {pal::teal, pal::orange, pal::pink, pal::green};
    const Color hats[] = {pal::blue, pal::red, pal::purple, pal::gold};
    Image img(128, 128);
    Mask body = img.mask();
    body.roundRect(24, 40, 80, 80, 34);
    img.paint(body, bodies[id], pal::ink, 3);
    Mask hat = img.mask();
    // Even ids wear a pointed hat, odd ids a flat one. Both reach below y = 40, the top of the
    // head, and are painted over it.
    if (id % 2 == 0)
        hat.polygon({{30, 46}, {98, 46}, {64, 6}});
    else
        hat.roundRect(32, 20, 64, 28, 10);
    img.paint(hat, hats[id], pal::ink, 3);
    for (float x : {50.f, 78.f}) {
        Mask eye = img.mask();
        eye.circle(x, 74, 8);
        img.paint(eye, pal::white, pal::ink, 2);
        Mask pupil = img.mask();
        // The pupil sits 2 px right and 1 px down from the eye's centre, so the face looks
        // slightly to the right.
        pupil.circle(x + 2, 75, 4);
        img.flat(pupil, pal::ink);
    }
    Mask mouth = img.mask();
    mouth.capsule(Pt{54, 98}, Pt{74, 98}, 3);
    img.flat(mouth, pal::ink);
    return img;
}

// 3.6 x 1.2: the rifle of the rifle shop, stock to muzzle.
Image rifle() {
    Image img(360, 120);
    Mask stock = img.mask();
    // The parts overlap so that no gap shows: the stock runs under the body, while the barrel and
    // grip are painted over its edges.
    stock.polygon({{10, 70}, {110, 52}, {120, 78}, {24, 108}});
    img.paint(stock, pal::wood, pal::ink, 3);
    Mask body = img.mask();
    body.roundRect(100, 44, 120, 34, 8);
    img.paint(body, pal::metal, pal::ink, 3);
    Mask barrel = img.mask();
    barrel.rect(210, 50, 140, 14);
    img.paint(barrel, pal::greyDark, pal::ink, 3);
    Mask grip = img.mask();
    grip.polygon({{150, 74}, {176, 74}, {168, 108}, {146, 108}});
    img.paint(grip, darker(pal::wood, 0.8f), pal::ink, 3);
    Mask scope = img.mask();
    scope.roundRect(130, 26, 70, 16, 6);
    img.paint(scope, pal::ink);
    return img;
}

}  // namespace

// Saves with the default SpriteInfo of 100 pixels per unit, which is what makes the 1600 px room
// 16 units wide. File names must differ, since save throws on a repeated one.
void drawShop(SpriteWriter& out) {
    out.save("shop/market_room.png", marketRoom());
    out.save("shop/market_floor.png", marketFloor());
    out.save("shop/door_skins.png", door(pal::purple, pal::gold));
    out.save("shop/door_market.png", door(pal::teal, pal::orange));
    for (int i = 0; i < 4; ++i) out.save("shop/karakter_" + std::to_string(i) + ".png", character(i));
    out.save("shop/rifle.png", rifle());
}

}  // namespace pz::artgen
