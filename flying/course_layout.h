#pragma once
// Where the scrolling course places its pieces, read from assets/flying/course.json: the one
// home of these numbers, which the level generator reads as well.
#include "platform/engine/math.h"

struct ParkurYerleri {
    /// Where fresh pool pieces wait: off screen to the left.
    pz::Vec2 bekleme{-20, 5};
    float engelX = 7;
    float elmasX = 10;
    float kapiX = 15;
    float elmasAlt = -2;
    float elmasUst = 1;
};

/// The placements of the assets folder in use, read once per folder. A missing or broken file
/// logs the file and field and leaves the values above.
const ParkurYerleri& parkurYerleri();
