#pragma once
// Input scripts: a run's input written down, one event a line, "TIME ACTION ARGS":
//
//   0.50 tap                         primary pointer down at the screen centre, up next frame
//   0.60 tap 640 360                 the same at window pixels (x, y)
//   1.00 key space down              a key ("left ctrl", "a", ...) goes down / "up"
//   1.00 key space                   down now, up in the next frame
//   2.00 axis Horizontal 1           the on-screen axis, until set again (-1 to 1)
//   2.00 button Jump down            an on-screen button, "down" or "up"
//   2.50 pointer down 100 200        a longer press: "pointer down|move|up X Y"
//   2.80 wheel -2                    the mouse wheel, in notches (positive: up)
//   3.00 click Canvas/PlayButton     press the UI button at that path, as a finger would
//   4.00 type Canvas/NickPanel/Input Ayşe    enter text (UTF-8, the rest of the line)
//
// TIME is seconds of frame ticks since the start of the run (Time::tickTime: headless the
// frames' time, in a window the fixed ticks'). An event applies at the first tick whose
// Time::tickTime reaches it, events in file order, so a replay is the same at any display rate. '#' lines and blank
// lines are skipped. Clicks and typing go through handlers the UI sets.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/math.h"

namespace pz {

class InputScript {
  public:
    struct Event {
        enum Kind { Tap, Key, Axis, Button, Pointer, Click, Type, Wheel };
        enum State { Press, Down, Up, Move };  // Press: down, then up next frame
        double time = 0;
        Kind kind = Tap;
        State state = Press;
        std::string name;  // key, axis, button or entity path
        std::string text;  // typed text
        float value = 0;   // axis value
        Vec2 pos;
        bool hasPos = false;
        int line = 0;
    };

    /// A longer script file is refused (a real one is a few KiB; /dev/zero is endless).
    static constexpr size_t kMaxBytes = size_t(8) << 20;

    InputScript() = default;
    /// Parses a script (valid UTF-8; load() makes it so); a bad line throws std::runtime_error "FILE:LINE: what".
    static InputScript parse(std::string_view text, const std::string& file = "input");
    /// Reads and parses a file; an unreadable file throws naming it.
    static InputScript load(const std::string& path);

    const std::vector<Event>& events() const { return events_; }
    const std::string& file() const { return file_; }
    /// Applies every event not yet applied whose time has come by `now` (real seconds).
    /// Returns how many it applied.
    int play(double now);
    bool finished() const { return next_ >= events_.size(); }
    void rewind() { next_ = 0; }

    /// Returns false when there is no button at the path.
    static void setClickHandler(std::function<bool(const std::string& path)> h);
    /// Returns false when there is no text field at the path.
    static void setTypeHandler(std::function<bool(const std::string& path, const std::string& text)> h);

    /// Applies one event now.
    static void apply(const Event& e);

  private:
    std::vector<Event> events_;
    std::string file_;
    size_t next_ = 0;
};

}  // namespace pz
