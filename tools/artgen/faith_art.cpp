// The prayer guide's postures: one figure seen from the side on a prayer rug, facing the
// qibla (to the right), in the four positions of a rak'ah.
#include "drawers.h"

namespace pz::artgen {
namespace {

constexpr int kSize = 240;
constexpr Color kSkin = rgb(0xe9b68c);
constexpr Color kShirt = rgb(0x2ec4b6);
constexpr Color kTrousers = rgb(0x3d4a63);
constexpr Color kCap = rgb(0xf7f4ea);
constexpr Color kRug = rgb(0xc8553d);

struct Pose {
    Pt hip, knee, ankle, toe;  // the near leg
    Pt shoulder, elbow, hand;  // the near arm
    Pt head;
    float headR = 17;
};

void rug(Image& img) {
    Mask m = img.mask();
    m.roundRect(14, 206, kSize - 28, 16, 5);
    img.paint(m, kRug);
    Mask band = img.mask();
    for (int x = 26; x < kSize - 26; x += 18) band.rect(float(x), 211, 8, 6);
    img.flat(band, lighter(kRug, 0.4f));
}

Image figure(const Pose& p) {
    Image img(kSize, kSize);
    rug(img);
    Mask legs = img.mask();
    legs.capsule(p.hip, p.knee, 12).capsule(p.knee, p.ankle, 10);
    img.paint(legs, kTrousers);
    Mask foot = img.mask();
    foot.capsule(p.ankle, p.toe, 6);
    img.paint(foot, kSkin);
    Mask body = img.mask();
    body.capsule(p.hip, p.shoulder, 17);
    img.paint(body, kShirt);
    Mask arm = img.mask();
    arm.capsule(p.shoulder, p.elbow, 7).capsule(p.elbow, p.hand, 6);
    img.paint(arm, kShirt);
    Mask hand = img.mask();
    hand.circle(p.hand.x, p.hand.y, 7);
    img.paint(hand, kSkin);
    Mask head = img.mask();
    head.circle(p.head.x, p.head.y, p.headR);
    img.paint(head, kSkin);
    Mask cap = img.mask();
    cap.circle(p.head.x, p.head.y, p.headR).intersect(
        img.mask().circle(p.head.x - 3, p.head.y - p.headR * 0.9f, p.headR * 0.85f));
    img.paint(cap, kCap);
    return img;
}

}  // namespace

void drawFaith(SpriteWriter& out) {
    // Standing, hands folded below the navel.
    out.save("faith/kiyam.png", figure({{118, 132}, {118, 168}, {118, 200}, {136, 202},
                                        {118, 80}, {126, 108}, {136, 126}, {121, 54}}));
    // Bowing: back level, hands on the knees.
    out.save("faith/ruku.png", figure({{92, 130}, {95, 166}, {95, 200}, {113, 202},
                                       {160, 130}, {132, 150}, {103, 164}, {186, 128}, 16}));
    // Prostration: forehead, nose, hands, knees and toes on the ground.
    out.save("faith/secde.png", figure({{82, 150}, {108, 198}, {60, 200}, {48, 196},
                                        {146, 176}, {150, 200}, {172, 202}, {176, 188}, 15}));
    // Sitting on the knees, hands on the thighs.
    out.save("faith/kade.png", figure({{98, 172}, {150, 196}, {84, 200}, {70, 202},
                                       {100, 108}, {114, 140}, {140, 172}, {102, 84}}));
}

}  // namespace pz::artgen
