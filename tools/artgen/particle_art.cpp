// Particles: white so effects can tint them.
#include <algorithm>
#include <cmath>

#include "drawers.h"

namespace pz::artgen {

void drawParticles(SpriteWriter& out) {
    Image dot(16, 16);
    Mask disc = dot.mask();
    disc.circle(8, 8, 8);
    // Alpha falls off as 1 - d * d: 255 in the centre, 191 halfway out and 0 at the rim. The clamp
    // matters for points beyond the rim, where a negative value must not reach the unsigned cast.
    dot.shade(disc, [](float x, float y) {
        float d = std::sqrt((x - 8) * (x - 8) + (y - 8) * (y - 8)) / 8;
        float a = std::clamp(1 - d * d, 0.0f, 1.0f);
        return Color{255, 255, 255, static_cast<std::uint8_t>(255 * a)};
    });
    out.save("particles/dot.png", dot);

    Image spark(16, 16);
    Mask star = spark.mask();
    star.star(8, 8, 8, 2, 4);
    spark.flat(star, Color{255, 255, 255, 255});
    Mask core = spark.mask();
    core.circle(8, 8, 2.5f);
    // The core is slightly warm, unlike the plain white rays.
    spark.flat(core, Color{255, 250, 220, 255});
    out.save("particles/spark.png", spark);
}

}  // namespace pz::artgen
