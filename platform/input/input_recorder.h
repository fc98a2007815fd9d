#pragma once
// Writes what a run did as an input script (see input_script.h), with the tick time of the
// frame each event arrived in, so playing the file back gives the same input frame by frame.
//
// Keys, on-screen axes and buttons are noted by Input and VirtualInput as they change. A
// pointer press that goes up in the next frame at the same place is written as "tap X Y";
// longer presses as "pointer down/move/up". A press that the UI consumed (it landed on a
// button) is not written as pointer events: the UI notes the click itself (noteClick), so a
// replay presses the button once. Lines reach the file at the end of every frame.
#include <string>
#include <string_view>

#include "platform/engine/math.h"

namespace pz {

class InputRecorder {
  public:
    /// Starts recording into `path` (replaced); throws std::runtime_error naming the file.
    static void start(const std::string& path);
    /// Records into memory only (tests).
    static void startInMemory();
    /// Writes what is still held back and closes the file.
    static void stop();
    static bool recording();
    /// The script written so far (resolved lines).
    static const std::string& text();

    /// The UI reports a button it pressed (by a finger, the mouse or a script).
    static void noteClick(const std::string& path);
    /// The UI reports text entered into a field.
    static void noteType(const std::string& path, const std::string& text);

    // Fed by Input and VirtualInput.
    static void noteKey(std::string_view key, bool down);
    static void notePointerDown(Vec2 pos);
    static void notePointerUp(Vec2 pos);
    static void notePointerMove(Vec2 pos);
    static void noteAxis(std::string_view axis, float value);
    static void noteButton(std::string_view button, bool down);
    /// End of a frame: settles this frame's pointer press and writes finished lines.
    static void endFrame();
};

}  // namespace pz
