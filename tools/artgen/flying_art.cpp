// Flying levels' pieces: gold, diamond, fruit and the finish door (the themed
// skies, strips and columns are in flying_themes.cpp).
#include "drawers.h"
#include "motifs.h"

namespace pz::artgen {

namespace {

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

}  // namespace

void drawFlying(SpriteWriter& out) {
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
}

}  // namespace pz::artgen
