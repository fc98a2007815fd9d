// The sprite families; each draws its pictures and hands them to the writer.
#pragma once

#include "sprite_writer.h"

namespace pz::artgen {

void drawHeroes(SpriteWriter& out);            // hero/
void drawFlying(SpriteWriter& out);            // flying/
void drawFlyingThemes(SpriteWriter& out);      // flying/day, dusk, night
void drawWorld(SpriteWriter& out);             // world/ enemies, pickups, props
void drawLevel(SpriteWriter& out);             // world/ stomp enemies, boxes, coins, backgrounds
void drawTiles(SpriteWriter& out);             // world/tiles/
void drawPlatformBackdrop(SpriteWriter& out);  // world/bg_*: parallax layers
void drawUi(SpriteWriter& out);                // ui/
void drawParticles(SpriteWriter& out);         // particles/
void drawShop(SpriteWriter& out);              // shop/: market room, doors, characters, rifle
void drawFaith(SpriteWriter& out);             // faith/ prayer postures
void drawYard(SpriteWriter& out);              // yard/: the practice yard's cat, girl and fire

}  // namespace pz::artgen

namespace pz::artgen {
// One flying hero frame (skin 0..3 in the order ninja, maskman, ali, can; wing 0..2),
// reused by the app icon.
Image flyingHero(int skin, int wing);
}  // namespace pz::artgen
