#pragma once
// What the browser page and the game tell each other each frame: the canvas's backing size
// (CSS size times the pixel ratio, capped), and the text field the game has focused, which the
// page covers with a real editable element so a phone opens its keyboard.
#include "app/web/pixel_ratio.h"

namespace pz {

class Runtime;

/// The runtime the page's calls (pz_notice, pz_controls, …) reach; set once it is built.
void attachPage(Runtime& runtime);

/// Resizes the game's window (the canvas's backing store) to follow the page, at the device's
/// pixel ratio under the cap (lowered while frames come slow or late). Cheap when nothing changed.
void fitCanvasToPage();

/// Shows, moves or hides the page's text element over the focused field.
void followTextField(Runtime& runtime);

}  // namespace pz
