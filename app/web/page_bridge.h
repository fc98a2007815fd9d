#pragma once
// What the browser page and the game tell each other each frame: the canvas's backing size
// (CSS size times the pixel ratio, capped), and the text field the game has focused, which the
// page covers with a real editable element so a phone opens its keyboard.
namespace pz {

class Runtime;

/// Device pixels drawn per CSS pixel at most. A phone's ratio of 3 would draw 9 times the
/// pixels of its CSS size; 2 (4 times) keeps text and sprites sharp. The software renderer's
/// frame time grows with the pixels, so while frames come slower than kSlowFrameRate (over
/// two seconds of play) the cap steps down by half a pixel, to 1 at the least, for the visit.
inline constexpr double kMaxPixelRatio = 2.0;
inline constexpr double kSlowFrameRate = 50.0;

/// The runtime the page's calls (pz_notice, pz_controls, …) reach; set once it is built.
void attachPage(Runtime& runtime);

/// Resizes the game's window (the canvas's backing store) to follow the page. Cheap when
/// nothing changed.
void fitCanvasToPage();

/// Shows, moves or hides the page's text element over the focused field.
void followTextField(Runtime& runtime);

}  // namespace pz
