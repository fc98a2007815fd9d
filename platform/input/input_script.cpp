#include "platform/input/input_script.h"

#include <cmath>
#include <stdexcept>

#include "platform/engine/log.h"
#include "platform/engine/number_text.h"
#include "platform/engine/outside_text.h"
#include "platform/input/input.h"
#include "platform/input/virtual_input.h"

namespace pz {
namespace {

std::function<bool(const std::string&)>& clickHandler() {
    static std::function<bool(const std::string&)> h;
    return h;
}
std::function<bool(const std::string&, const std::string&)>& typeHandler() {
    static std::function<bool(const std::string&, const std::string&)> h;
    return h;
}

bool isSpace(char c) { return c == ' ' || c == '\t'; }

std::string_view trim(std::string_view s) {
    while (!s.empty() && (isSpace(s.front()) || s.front() == '\r')) s.remove_prefix(1);
    while (!s.empty() && (isSpace(s.back()) || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// Splits off the first word of s.
std::string_view word(std::string_view& s) {
    s = trim(s);
    size_t n = 0;
    while (n < s.size() && !isSpace(s[n])) ++n;
    std::string_view w = s.substr(0, n);
    s = trim(s.substr(n));
    return w;
}

std::vector<std::string_view> words(std::string_view s) {
    std::vector<std::string_view> out;
    while (!(s = trim(s)).empty()) out.push_back(word(s));
    return out;
}

bool number(std::string_view s, double& v) { return parseNumber(s, v); }

struct Parser {
    const std::string& file;
    int line;
    [[noreturn]] void fail(const std::string& what) const {
        throw std::runtime_error(file + ":" + std::to_string(line) + ": " + what);
    }
    double num(std::string_view s, const char* what) const {
        double v;
        if (!number(s, v)) fail(std::string("expected ") + what + ", got \"" + std::string(s) + "\"");
        return v;
    }
    Vec2 position(std::string_view x, std::string_view y) const {
        return {static_cast<float>(num(x, "an x position")), static_cast<float>(num(y, "a y position"))};
    }
};

}  // namespace

InputScript InputScript::parse(std::string_view text, const std::string& file) {
    InputScript s;
    s.file_ = file;
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    int lineNo = 0;
    size_t start = 0;
    while (start <= text.size()) {
        size_t nl = text.find('\n', start);
        std::string_view rest = trim(text.substr(start, nl == std::string_view::npos ? nl : nl - start));
        start = nl == std::string_view::npos ? text.size() + 1 : nl + 1;
        ++lineNo;
        if (rest.empty() || rest.front() == '#') continue;
        Parser p{file, lineNo};
        Event e;
        e.line = lineNo;
        std::string_view t = word(rest);
        e.time = p.num(t, "a time in seconds");
        if (e.time < 0) p.fail("time " + std::string(t) + " is before the start");
        std::string_view action = word(rest);
        auto args = words(rest);
        if (action == "tap") {
            e.kind = Event::Tap;
            if (args.size() == 2) {
                e.pos = p.position(args[0], args[1]);
                e.hasPos = true;
            } else if (!args.empty()) {
                p.fail("tap takes no position or X Y");
            }
        } else if (action == "key") {
            e.kind = Event::Key;
            if (args.empty()) p.fail("key needs a key name");
            if (args.size() >= 2 && (args.back() == "down" || args.back() == "up")) {
                e.state = args.back() == "down" ? Event::Down : Event::Up;
                args.pop_back();
            }
            // Key names may hold a space ("left ctrl").
            for (auto a : args) e.name += (e.name.empty() ? "" : " ") + std::string(a);
            if (!Input::isKey(e.name)) p.fail("no key named \"" + e.name + "\"");
        } else if (action == "axis") {
            e.kind = Event::Axis;
            if (args.size() != 2) p.fail("axis takes a name and a value");
            e.name = args[0];
            double v = p.num(args[1], "an axis value");
            if (v < -1 || v > 1) p.fail("axis value " + std::string(args[1]) + " is outside -1 to 1");
            e.value = static_cast<float>(v);
        } else if (action == "button") {
            e.kind = Event::Button;
            if (args.size() != 2 || (args[1] != "down" && args[1] != "up"))
                p.fail("button takes a name and down or up");
            e.name = args[0];
            e.state = args[1] == "down" ? Event::Down : Event::Up;
        } else if (action == "pointer") {
            e.kind = Event::Pointer;
            if (args.size() != 3) p.fail("pointer takes down, move or up and X Y");
            if (args[0] == "down")
                e.state = Event::Down;
            else if (args[0] == "up")
                e.state = Event::Up;
            else if (args[0] == "move")
                e.state = Event::Move;
            else
                p.fail("pointer takes down, move or up, got \"" + std::string(args[0]) + "\"");
            e.pos = p.position(args[1], args[2]);
            e.hasPos = true;
        } else if (action == "wheel") {
            e.kind = Event::Wheel;
            if (args.size() != 1) p.fail("wheel takes the notches (positive: up)");
            e.value = static_cast<float>(p.num(args[0], "a number of notches"));
        } else if (action == "click") {
            e.kind = Event::Click;
            if (args.size() != 1) p.fail("click takes one entity path");
            e.name = args[0];
        } else if (action == "type") {
            e.kind = Event::Type;
            e.name = word(rest);
            if (e.name.empty()) p.fail("type takes an entity path and the text");
            e.text = rest;  // the rest of the line, inner spaces kept
        } else if (action.empty()) {
            p.fail("missing action after the time");
        } else {
            p.fail("unknown action \"" + std::string(action) + "\"");
        }
        s.events_.push_back(std::move(e));
    }
    return s;
}

InputScript InputScript::load(const std::string& path) {
    std::string text, err;
    if (!readCapped(path, kMaxBytes, text, err)) throw std::runtime_error(err + " (input script)");
    // Typed text and names go on to the UI and the log: valid UTF-8 from here on.
    return parse(validUtf8(text), path);
}

int InputScript::play(double now) {
    int n = 0;
    // A little slack so a time written with six decimals still lands on its frame.
    while (next_ < events_.size() && events_[next_].time <= now + 1e-6) {
        apply(events_[next_++]);
        ++n;
    }
    return n;
}

void InputScript::setClickHandler(std::function<bool(const std::string&)> h) { clickHandler() = std::move(h); }
void InputScript::setTypeHandler(std::function<bool(const std::string&, const std::string&)> h) {
    typeHandler() = std::move(h);
}

void InputScript::apply(const Event& e) {
    switch (e.kind) {
    case Event::Tap:
        Input::tap(e.hasPos ? e.pos : Input::screenSize() * 0.5f);
        break;
    case Event::Key:
        if (e.state == Event::Press)
            Input::tapKey(e.name);
        else if (e.state == Event::Down)
            Input::pressKey(e.name);
        else
            Input::releaseKey(e.name);
        break;
    case Event::Axis:
        VirtualInput::setAxis(e.name, e.value);
        break;
    case Event::Button:
        VirtualInput::setButton(e.name, e.state == Event::Down);
        break;
    case Event::Pointer:
        if (e.state == Event::Down)
            Input::pointerDown(0, e.pos);
        else if (e.state == Event::Up)
            Input::pointerUp(0, e.pos);
        else
            Input::pointerMove(e.pos);
        break;
    case Event::Wheel:
        Input::addWheel(e.value);
        break;
    case Event::Click:
        if (Input::blocked()) {
            log("input script: the screen is covered; click " + e.name + " ignored");
            break;
        }
        if (!clickHandler() || !clickHandler()(e.name)) log("input script: no button at " + e.name);
        break;
    case Event::Type:
        if (Input::blocked()) {
            log("input script: the screen is covered; typing into " + e.name + " ignored");
            break;
        }
        if (!typeHandler() || !typeHandler()(e.name, e.text)) log("input script: no text field at " + e.name);
        break;
    }
}

}  // namespace pz
