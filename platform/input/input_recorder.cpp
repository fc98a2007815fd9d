#include "platform/input/input_recorder.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <stdexcept>
#include <vector>

#include "platform/engine/time.h"
#include "platform/input/input.h"

namespace pz {
namespace {

struct Line {
    double time;
    std::string text;  // empty once dropped
    bool resolved = true;
};

struct State {
    bool on = false;
    std::ofstream file;
    std::string path;
    std::string written;
    std::vector<Line> lines;  // not yet written, in time order
    long flushed = 0;         // lines already written: line n is lines[n - flushed]
    long frame = 0;
    // The primary pointer's current press.
    long downLine = -1;  // number of an unsettled "down" line
    long upLine = -1;    // an "up" in the same frame as its down, settled at the frame's end
    long downFrame = -1;
    Vec2 downPos;
    bool skipPress = false;  // the UI took this press
    bool moved = false;
    Vec2 movePos;
    std::map<std::string, float, std::less<>> axes;
};

State& st() {
    static State s;
    return s;
}

std::string num(double v, const char* fmt = "%.6f") {
    char b[64];
    std::snprintf(b, sizeof b, fmt, v);
    return b;
}

std::string pos(Vec2 p) { return num(p.x, "%g") + " " + num(p.y, "%g"); }

// Adds a line; returns its number.
long add(std::string text, bool resolved = true) {
    auto& s = st();
    s.lines.push_back({Time::tickTime, std::move(text), resolved});
    return s.flushed + static_cast<long>(s.lines.size()) - 1;
}

Line& line(long n) { return st().lines[static_cast<size_t>(n - st().flushed)]; }

void settleDown(const char* as) {
    auto& s = st();
    if (s.downLine < 0) return;
    line(s.downLine).text = std::string(as) + " " + pos(s.downPos);
    line(s.downLine).resolved = true;
    s.downLine = -1;
}

void flush() {
    auto& s = st();
    size_t n = 0;
    while (n < s.lines.size() && s.lines[n].resolved) {
        const Line& l = s.lines[n];
        if (!l.text.empty()) {
            std::string out = num(l.time) + " " + l.text + "\n";
            s.written += out;
            if (s.file.is_open()) s.file << out;
        }
        ++n;
    }
    s.lines.erase(s.lines.begin(), s.lines.begin() + static_cast<long>(n));
    s.flushed += static_cast<long>(n);
    if (s.file.is_open()) s.file.flush();
}

void begin() {
    auto& s = st();
    s.on = true;
    s.written = "# recorded input: TIME ACTION ARGS, seconds of frame ticks since start\n";
    s.lines.clear();
    s.flushed = 0;
    s.downLine = s.upLine = -1;
    s.skipPress = s.moved = false;
    s.axes.clear();
    s.frame = 0;
    if (s.file.is_open()) s.file << s.written << std::flush;
}

}  // namespace

void InputRecorder::start(const std::string& path) {
    auto& s = st();
    stop();
    s.file.open(path, std::ios::out | std::ios::trunc);
    if (!s.file) throw std::runtime_error(path + ": cannot write the input recording: " + std::strerror(errno));
    s.path = path;
    begin();
}

void InputRecorder::startInMemory() {
    stop();
    begin();
}

void InputRecorder::stop() {
    auto& s = st();
    if (!s.on) return;
    settleDown("pointer down");
    if (s.upLine >= 0) line(s.upLine).resolved = true;
    s.upLine = -1;
    flush();
    s.on = false;
    if (s.file.is_open()) s.file.close();
}

bool InputRecorder::recording() { return st().on; }
const std::string& InputRecorder::text() { return st().written; }

void InputRecorder::noteClick(const std::string& path) {
    if (st().on) add("click " + path);
}

void InputRecorder::noteType(const std::string& path, const std::string& text) {
    if (st().on) add("type " + path + " " + text);
}

void InputRecorder::noteKey(std::string_view key, bool down) {
    if (st().on) add("key " + std::string(key) + (down ? " down" : " up"));
}

void InputRecorder::notePointerDown(Vec2 p) {
    auto& s = st();
    if (!s.on) return;
    settleDown("pointer down");
    if (s.upLine >= 0) line(s.upLine).resolved = true;
    s.upLine = -1;
    s.skipPress = false;
    s.moved = false;
    s.downPos = p;
    s.downFrame = s.frame;
    s.downLine = add("", false);
}

void InputRecorder::notePointerUp(Vec2 p) {
    auto& s = st();
    if (!s.on) return;
    if (s.skipPress) {
        s.skipPress = false;
        return;
    }
    if (s.downLine >= 0 && s.downFrame == s.frame) {
        s.upLine = add("pointer up " + pos(p), false);
        return;
    }
    // Up in the frame after the down, where it went down: the script's "tap".
    if (s.downLine >= 0 && s.downFrame == s.frame - 1 && p == s.downPos && !s.moved) {
        settleDown("tap");
        return;
    }
    settleDown("pointer down");
    if (s.moved) add("pointer move " + pos(s.movePos));
    s.moved = false;
    add("pointer up " + pos(p));
}

void InputRecorder::notePointerMove(Vec2 p) {
    auto& s = st();
    if (!s.on || s.skipPress) return;
    s.moved = true;
    s.movePos = p;
}

void InputRecorder::noteAxis(std::string_view axis, float value) {
    auto& s = st();
    if (!s.on) return;
    auto it = s.axes.find(axis);
    if (it != s.axes.end() && it->second == value) return;
    s.axes[std::string(axis)] = value;
    add("axis " + std::string(axis) + " " + num(value, "%g"));
}

void InputRecorder::noteButton(std::string_view button, bool down) {
    if (st().on) add("button " + std::string(button) + (down ? " down" : " up"));
}

void InputRecorder::endFrame() {
    auto& s = st();
    if (!s.on) return;
    if (s.downLine >= 0 && s.downFrame == s.frame && Input::pointerConsumed()) {
        // The UI took the press; its click is noted on its own.
        line(s.downLine).resolved = true;
        s.downLine = -1;
        if (s.upLine >= 0) line(s.upLine) = {line(s.upLine).time, "", true};
        s.upLine = -1;
        s.skipPress = Input::getMouseButton(0);
        s.moved = false;
    } else if (s.upLine >= 0) {
        settleDown("pointer down");
        line(s.upLine).resolved = true;
        s.upLine = -1;
        s.moved = false;
    } else if (s.downLine >= 0 && s.downFrame < s.frame) {
        settleDown("pointer down");
    }
    if (s.moved && s.downLine < 0) {
        add("pointer move " + pos(s.movePos));
        s.moved = false;
    }
    ++s.frame;
    flush();
}

}  // namespace pz
