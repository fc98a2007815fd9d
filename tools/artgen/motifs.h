// Emblems drawn at any size and shared by world pickups and UI icons, so a
// gold coin in the level and on the counter look like the same thing.
#pragma once

#include "image.h"

namespace pz::artgen {

void coin(Image& img, float cx, float cy, float r);
void gem(Image& img, float cx, float cy, float r, Color c);
void apple(Image& img, float cx, float cy, float r);
void banana(Image& img, float cx, float cy, float r);
void cherries(Image& img, float cx, float cy, float r);
void orange(Image& img, float cx, float cy, float r);
void melon(Image& img, float cx, float cy, float r);
void shield(Image& img, float cx, float cy, float r);
// A round-nosed shell pointing right, len long.
void bullet(Image& img, float cx, float cy, float len, Color c);
void starShape(Image& img, float cx, float cy, float r, bool full);
void padlock(Image& img, float cx, float cy, float r);

}  // namespace pz::artgen
