// The one palette every placeholder sprite is drawn from. Change a colour here and
// re-run the generator; outlines are derived from the fill (see darker()).
#pragma once

#include <cstdint>

namespace pz::artgen {

struct Color {
    std::uint8_t r = 0, g = 0, b = 0, a = 255;
};

constexpr Color rgb(std::uint32_t hex, std::uint8_t a = 255) {
    return Color{static_cast<std::uint8_t>(hex >> 16), static_cast<std::uint8_t>(hex >> 8),
                 static_cast<std::uint8_t>(hex), a};
}

// Scales a colour towards black (f < 1) keeping its alpha: the 2 px outline colour.
constexpr Color darker(Color c, float f = 0.62f) {
    return Color{static_cast<std::uint8_t>(c.r * f), static_cast<std::uint8_t>(c.g * f),
                 static_cast<std::uint8_t>(c.b * f), c.a};
}

// Mixes a colour towards white by t in 0..1: highlights.
constexpr Color lighter(Color c, float t = 0.35f) {
    auto up = [t](std::uint8_t v) { return static_cast<std::uint8_t>(v + (255 - v) * t); };
    return Color{up(c.r), up(c.g), up(c.b), c.a};
}

constexpr Color withAlpha(Color c, std::uint8_t a) { return Color{c.r, c.g, c.b, a}; }

namespace pal {
// Neutrals
constexpr Color ink = rgb(0x1f2433);
constexpr Color white = rgb(0xf7f4ea);
constexpr Color grey = rgb(0x9aa5b1);
constexpr Color greyDark = rgb(0x5c6672);
constexpr Color clear = Color{0, 0, 0, 0};
// Sky and land, day
constexpr Color skyTop = rgb(0x5cb8ea);
constexpr Color skyBottom = rgb(0xc4ebf8);
constexpr Color hillFar = rgb(0x9fd8a4);
constexpr Color hillNear = rgb(0x5fb86a);
constexpr Color cloud = rgb(0xffffff);
// Sky and land, dusk
constexpr Color duskTop = rgb(0x6b5bb5);
constexpr Color duskBottom = rgb(0xf6b38e);
constexpr Color duskHillFar = rgb(0x9a7cc0);
constexpr Color duskHillNear = rgb(0x5b4a8a);
constexpr Color duskCloud = rgb(0xffd9c2);
// Sky and land, night
constexpr Color nightTop = rgb(0x10163a);
constexpr Color nightBottom = rgb(0x2f4f86);
constexpr Color nightHillFar = rgb(0x34497c);
constexpr Color nightHillNear = rgb(0x1f2d57);
constexpr Color nightCloud = rgb(0x51639a);
constexpr Color moon = rgb(0xf4f1d8);
constexpr Color frost = rgb(0x9fe0f0);
constexpr Color ice = rgb(0x8fc0e0);
// Ground and building materials
constexpr Color grass = rgb(0x6cc551);
constexpr Color dirt = rgb(0xb9773f);
constexpr Color stone = rgb(0xa3adb8);
constexpr Color brick = rgb(0xc8553d);
constexpr Color wood = rgb(0xc98d4f);
constexpr Color sand = rgb(0xe0a66b);
constexpr Color metal = rgb(0x7f8c9b);
constexpr Color water = rgb(0x3fa9f5, 190);
// Accents
constexpr Color gold = rgb(0xffc83d);
constexpr Color red = rgb(0xe84a5f);
constexpr Color orange = rgb(0xff9f43);
constexpr Color yellow = rgb(0xffe066);
constexpr Color green = rgb(0x5ccb6f);
constexpr Color teal = rgb(0x2ec4b6);
constexpr Color blue = rgb(0x4d96ff);
constexpr Color purple = rgb(0x9b5de5);
constexpr Color pink = rgb(0xff8fab);
constexpr Color brown = rgb(0x7a4a2a);
// Skin tones
constexpr Color skinLight = rgb(0xf5c9a0);
constexpr Color skinDark = rgb(0xc68642);
// UI
constexpr Color uiButton = rgb(0x4d96ff);
constexpr Color uiPanel = rgb(0xfff3d6);
constexpr Color uiFrame = rgb(0x8a5a3b);
}  // namespace pal

}  // namespace pz::artgen
