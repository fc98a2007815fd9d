// The prayer guide's postures: one figure seen from the side on a prayer rug, facing the
// qibla (to the right), in the four positions of a rak'ah. Facing right, the figure shows its
// right side: the near arm and leg are the right ones.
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
    // Standing with the hands folded: the far (left) hand, of whose arm only the cuff shows in
    // front of the belly; the near (right) hand lies over its wrist, gripping it. Off when x < 0.
    Pt farHand{-1, -1};
    // The toes bent forward on the ground, from the ball of the foot (the foot upright). Off
    // when x < 0: the foot ends at `toe`.
    Pt toeTip{-1, -1};
    // The far foot laid flat under the seat, from heel to toes. Off when x < 0.
    Pt farFootHeel{-1, -1}, farFootToe{-1, -1};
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
    if (p.farFootHeel.x >= 0) {
        Mask far = img.mask();
        far.capsule(p.farFootHeel, p.farFootToe, 5.5f);
        img.paint(far, darker(kSkin, 0.85f));
    }
    if (p.farHand.x >= 0) {  // behind the near arm
        Mask cuff = img.mask();
        cuff.capsule({p.shoulder.x + 13, p.farHand.y}, {p.farHand.x - 8, p.farHand.y}, 5.5f);
        img.paint(cuff, darker(kShirt, 0.85f));
        Mask under = img.mask();
        under.ellipse(p.farHand.x, p.farHand.y, 8, 6.5f);
        img.paint(under, darker(kSkin, 0.92f));
    }
    Mask legs = img.mask();
    legs.capsule(p.hip, p.knee, 12).capsule(p.knee, p.ankle, 10);
    img.paint(legs, kTrousers);
    Mask foot = img.mask();
    foot.capsule(p.ankle, p.toe, 6);
    if (p.toeTip.x >= 0) foot.capsule(p.toe, p.toeTip, 4.5f);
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
    cap.circle(p.head.x, p.head.y, p.headR)
        .intersect(img.mask().circle(p.head.x - 3, p.head.y - p.headR * 0.9f, p.headR * 0.85f));
    img.paint(cap, kCap);
    return img;
}

}  // namespace

void drawFaith(SpriteWriter& out) {
    // Standing, hands folded below the navel: the right hand over the left, gripping its wrist.
    out.save("faith/kiyam.png", figure({.hip = {118, 132},
                                        .knee = {118, 168},
                                        .ankle = {118, 200},
                                        .toe = {136, 202},
                                        .shoulder = {118, 82},
                                        .elbow = {114, 112},
                                        .hand = {139, 128},
                                        .head = {121, 54},
                                        .farHand = {150, 127}}));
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
    // Prostration: forehead, nose, hands, knees and toes on the ground. The foot stands on its
    // toes, bent towards the qibla; the man's forearms are off the ground, elbows raised.
    out.save("faith/secde.png", figure({.hip = {82, 150},
                                        .knee = {108, 198},
                                        .ankle = {62, 180},
                                        .toe = {66, 199},
                                        .shoulder = {140, 170},
                                        .elbow = {157, 180},
                                        .hand = {167, 200},
                                        .head = {186, 190},
                                        .headR = 15,
                                        .toeTip = {78, 203}}));
    // A man's sitting, hands on the thighs: on the left foot laid flat under him, the right foot
    // upright behind, its toes bent on the ground towards the qibla.
    out.save("faith/kade.png", figure({.hip = {108, 170},
                                       .knee = {156, 196},
                                       .ankle = {74, 178},
                                       .toe = {78, 199},
                                       .shoulder = {108, 106},
                                       .elbow = {122, 138},
                                       .hand = {148, 170},
                                       .head = {110, 82},
                                       .toeTip = {92, 203},
                                       .farFootHeel = {114, 200},
                                       .farFootToe = {84, 202}}));
}

}  // namespace pz::artgen
