// The platform world's two parallax layers: far hills under clouds (moving slowly) and a
// near row of hills with trees. Both tile side by side and are see-through above their
// ridges, so the camera's sky colour shows behind them.
#include <cmath>
#include <numbers>

#include "drawers.h"

namespace pz::artgen {

namespace {

constexpr float kTwoPi = 2 * std::numbers::pi_v<float>;

// The ridges repeat every image width, so copies side by side meet without a seam.
Image farLayer() {
    const int w = 1024, h = 400;
    Image img(w, h);
    const float cloudAt[][3] = {{140, 70, 1.0f}, {470, 120, 0.8f}, {760, 55, 1.1f}};
    for (const auto& c : cloudAt) {
        float s = c[2];
        Mask m = img.mask();
        m.circle(c[0], c[1], 22 * s).circle(c[0] + 26 * s, c[1] - 10 * s, 26 * s);
        m.circle(c[0] + 54 * s, c[1], 20 * s).roundRect(c[0] - 10 * s, c[1], 80 * s, 22 * s, 11 * s);
        img.paint(m, pal::cloud, darker(pal::cloud, 0.88f), 2);
    }
    Mask hills = img.mask();
    hills.where([&](float x, float y) {
        float ridge = 230 + 34 * std::sin(kTwoPi * 2 * x / w) + 14 * std::sin(kTwoPi * 5 * x / w + 1.1f);
        return y > ridge;
    });
    img.paint(hills, pal::hillFar);
    return img;
}

Image nearLayer() {
    const int w = 1024, h = 400;
    Image img(w, h);
    Mask hills = img.mask();
    hills.where([&](float x, float y) {
        float ridge = 290 + 26 * std::sin(kTwoPi * 3 * x / w + 0.7f) + 9 * std::sin(kTwoPi * 7 * x / w);
        return y > ridge;
    });
    img.paint(hills, pal::hillNear);
    for (float x : {90.0f, 330.0f, 610.0f, 880.0f}) {
        float base = 290 + 26 * std::sin(kTwoPi * 3 * x / w + 0.7f) + 9 * std::sin(kTwoPi * 7 * x / w) + 6;
        Mask trunk = img.mask();
        trunk.rect(x - 5, base - 34, 10, 40);
        img.paint(trunk, pal::brown);
        Mask crown = img.mask();
        crown.circle(x, base - 52, 26).circle(x - 18, base - 36, 17).circle(x + 18, base - 36, 17);
        img.paint(crown, darker(pal::hillNear, 0.85f));
    }
    return img;
}

}  // namespace

void drawPlatformBackdrop(SpriteWriter& out) {
    SpriteInfo info;
    info.pixelsPerUnit = 100;
    out.save("world/bg_far.png", farLayer(), info);
    out.save("world/bg_near.png", nearLayer(), info);
}

}  // namespace pz::artgen
