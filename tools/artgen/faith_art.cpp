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
    // Standing with the hands folded: the far hand lies over the near one; of its arm only the
    // cuff shows, in front of the belly. Off when x < 0.
    Pt farHand{-1, -1};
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
    if (p.farHand.x >= 0) {
        Mask cuff = img.mask();
        cuff.capsule({p.shoulder.x + 13, p.farHand.y}, {p.farHand.x - 6, p.farHand.y}, 5.5f);
        img.paint(cuff, darker(kShirt, 0.85f));
        Mask over = img.mask();
        over.ellipse(p.farHand.x, p.farHand.y, 8, 6.5f);
        img.paint(over, kSkin);
    }
    Mask head = img.mask();
    head.circle(p.head.x, p.head.y, p.headR);
    img.paint(head, kSkin);
    Mask cap = img.mask();
    cap.circle(p.head.x, p.head.y, p.headR)
        .intersect(img.mask().circle(p.head.x - 3, p.head.y - p.headR * 0.9f, p.headR * 0.85f));
    img.paint(cap, kCap);
    return img;
}

}  // namespace

void drawFaith(SpriteWriter& out) {
    // Standing, hands folded below the navel.
    out.save("faith/kiyam.png", figure({.hip = {118, 132},
                                        .knee = {118, 168},
                                        .ankle = {118, 200},
                                        .toe = {136, 202},
                                        .shoulder = {118, 82},
                                        .elbow = {112, 114},
                                        .hand = {138, 129},
                                        .head = {121, 54},
                                        .farHand = {146, 121}}));
    // Bowing: back level, hands on the knees.
    out.save("faith/ruku.png", figure({.hip = {92, 130},
                                       .knee = {95, 166},
                                       .ankle = {95, 200},
                                       .toe = {113, 202},
                                       .shoulder = {160, 130},
                                       .elbow = {132, 150},
                                       .hand = {103, 164},
                                       .head = {186, 128},
                                       .headR = 16}));
    // Prostration: forehead, nose, hands, knees and toes on the ground.
    out.save("faith/secde.png", figure({.hip = {82, 150},
                                        .knee = {108, 198},
                                        .ankle = {60, 200},
                                        .toe = {48, 196},
                                        .shoulder = {146, 176},
                                        .elbow = {150, 200},
                                        .hand = {172, 202},
                                        .head = {176, 190},
                                        .headR = 15}));
    // Sitting on the knees, hands on the thighs.
    out.save("faith/kade.png", figure({.hip = {98, 172},
                                       .knee = {150, 196},
                                       .ankle = {84, 200},
                                       .toe = {70, 202},
                                       .shoulder = {100, 108},
                                       .elbow = {114, 140},
                                       .hand = {140, 172},
                                       .head = {102, 84}}));
}

}  // namespace pz::artgen
