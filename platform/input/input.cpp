#include "platform/input/input.h"

#include <array>
#include <optional>
#include <set>
#include <vector>

#include "platform/engine/log.h"
#include "platform/engine/time.h"
#include "platform/input/input_recorder.h"
#include "platform/input/virtual_input.h"

namespace pz {
namespace {

// Key names, lower case as the game writes them: "space", "left ctrl", "a", "f1".
const std::vector<std::string>& table() {
    static const std::vector<std::string> t = [] {
        std::vector<std::string> v = {"space",      "return",     "escape",      "backspace", "tab",       "left ctrl",
                                      "right ctrl", "left shift", "right shift", "left alt",  "right alt", "left",
                                      "right",      "up",         "down",        "delete",    "home",      "end"};
        for (char c = 'a'; c <= 'z'; ++c) v.emplace_back(1, c);
        for (char c = '0'; c <= '9'; ++c) v.emplace_back(1, c);
        for (int f = 1; f <= 12; ++f) v.push_back("f" + std::to_string(f));
        for (const char* b : {"pad a", "pad b", "pad x", "pad y", "pad start", "pad back", "pad left", "pad right",
                              "pad up", "pad down"})
            v.push_back(b);
        return v;
    }();
    return t;
}

std::optional<int> keyIndex(std::string_view name) {
    const auto& t = table();
    for (size_t i = 0; i < t.size(); ++i)
        if (t[i] == name) return static_cast<int>(i);
    return std::nullopt;
}

struct Flags {
    bool held = false, down = false, up = false;
    bool stepDown = false;  // kept until a physics step consumes it
    void press() {
        if (!held) {
            down = true;
            if (Time::timeScale != 0) stepDown = true;
        }
        held = true;
    }
    void release() {
        if (held) up = true;
        held = false;
    }
    void newFrame() { down = up = false; }
};

constexpr int kButtons = 3;

struct State {
    std::vector<Flags> keys;
    std::array<Flags, kButtons> buttons;
    Vec2 pointer;
    bool consumed = false;
    bool anyDown = false;
    std::string text;
    float wheel = 0;
    std::vector<int> keyReleases;  // released at the next newFrame
    bool pointerRelease = false;
    std::vector<Input::Pointer> pointers;
    bool primaryFinger = false;  // a finger works button 0
    std::int64_t primaryId = 0;
    Vec2 screen{1280, 720};
    float stickX = 0;
    std::set<std::string, std::less<>> unknownLogged;
};

State& st() {
    static State s = [] {
        State x;
        x.keys.resize(table().size());
        return x;
    }();
    return s;
}

const Flags* key(std::string_view name) {
    if (auto i = keyIndex(name)) return &st().keys[*i];
    auto& s = st();
    if (s.unknownLogged.insert(std::string(name)).second) log("input: no key named \"" + std::string(name) + "\"");
    return nullptr;
}

bool validButton(int b) { return b >= 0 && b < kButtons; }

Input::Pointer* heldPointer(bool finger, std::int64_t id) {
    for (auto& p : st().pointers)
        if (p.held && p.finger == finger && p.id == id) return &p;
    return nullptr;
}

void pointerWentDown(bool finger, std::int64_t id, bool primary, Vec2 pos) {
    if (heldPointer(finger, id)) return;
    Input::Pointer p;
    p.finger = finger;
    p.id = id;
    p.primary = primary;
    p.position = pos;
    p.held = p.down = true;
    st().pointers.push_back(p);
}

void pointerWentUp(bool finger, std::int64_t id, Vec2 pos) {
    if (Input::Pointer* p = heldPointer(finger, id)) {
        p->position = pos;
        p->held = false;
        p->up = true;
    }
}

// Button 0's state and the primary position, for the mouse and the primary finger alike.
void pressButton(int b, Vec2 pos) {
    auto& s = st();
    s.pointer = pos;
    if (s.buttons[b].held) return;
    s.buttons[b].press();
    s.anyDown = true;
    if (b == 0) InputRecorder::notePointerDown(pos);
}

void releaseButton(int b, Vec2 pos) {
    auto& s = st();
    s.pointer = pos;
    if (!s.buttons[b].held) return;
    s.buttons[b].release();
    if (b == 0) InputRecorder::notePointerUp(pos);
}

}  // namespace

std::vector<std::function<void(int, int)>> Input::onWindowResized;

bool Input::getKey(std::string_view k) {
    const Flags* f = key(k);
    return f && f->held;
}
bool Input::getKeyDown(std::string_view k) {
    const Flags* f = key(k);
    return f && f->down;
}
bool Input::getKeyUp(std::string_view k) {
    const Flags* f = key(k);
    return f && f->up;
}
bool Input::getKeyStepDown(std::string_view k) {
    const Flags* f = key(k);
    return f && f->stepDown;
}
bool Input::getKeyStep(std::string_view k) {
    const Flags* f = key(k);
    return f && (f->held || f->stepDown);
}
void Input::stepConsumed() {
    for (auto& f : st().keys) f.stepDown = false;
}
void Input::setPadStickX(float x) { st().stickX = clampf(x, -1, 1); }
float Input::padStickX() { return st().stickX; }

bool Input::isKey(std::string_view name) { return keyIndex(name).has_value(); }

bool Input::anyKeyDown() { return st().anyDown; }
bool Input::backPressed() { return getKeyDown("escape"); }

float Input::getAxisRaw(std::string_view axis) {
    auto pair = [](std::string_view neg1, std::string_view neg2, std::string_view pos1, std::string_view pos2) {
        float v = 0;
        if (getKey(neg1) || getKey(neg2)) v -= 1;
        if (getKey(pos1) || getKey(pos2)) v += 1;
        return v;
    };
    if (axis == "Horizontal") {
        float v = pair("left", "a", "right", "d") + pair("pad left", "pad left", "pad right", "pad right");
        if (v == 0) v = st().stickX;
        return clampf(v, -1, 1);
    }
    if (axis == "Vertical") return pair("down", "s", "up", "w");
    return 0;
}

bool Input::getButton(std::string_view b) { return b == "Jump" && getKey("space"); }
bool Input::getButtonDown(std::string_view b) { return b == "Jump" && getKeyDown("space"); }
bool Input::getButtonUp(std::string_view b) { return b == "Jump" && getKeyUp("space"); }

bool Input::getMouseButton(int b) { return validButton(b) && st().buttons[b].held; }
bool Input::getMouseButtonDown(int b) { return validButton(b) && st().buttons[b].down; }
bool Input::getMouseButtonUp(int b) { return validButton(b) && st().buttons[b].up; }
Vec2 Input::pointerPosition() { return st().pointer; }
void Input::consumePointer() { st().consumed = true; }
bool Input::pointerConsumed() { return st().consumed; }
bool Input::tapThisFrame() { return getMouseButtonDown(0) && !st().consumed; }
namespace {
bool g_touchSeen = false;
}
bool Input::touchSeen() { return g_touchSeen; }
void Input::setTouchSeen(bool on) { g_touchSeen = on; }

const std::string& Input::textThisFrame() { return st().text; }
float Input::wheel() { return st().wheel; }
void Input::addWheel(float notches) { st().wheel += notches; }

Vec2 Input::screenSize() { return st().screen; }
void Input::setScreenSize(int w, int h) { st().screen = {static_cast<float>(w), static_cast<float>(h)}; }

bool Input::pressKey(std::string_view k) {
    auto i = keyIndex(k);
    if (!i) return false;
    auto& f = st().keys[*i];
    if (!f.held) {
        st().anyDown = true;
        InputRecorder::noteKey(k, true);
    }
    f.press();
    return true;
}

bool Input::releaseKey(std::string_view k) {
    auto i = keyIndex(k);
    if (!i) return false;
    auto& f = st().keys[*i];
    if (f.held) InputRecorder::noteKey(k, false);
    f.release();
    return true;
}

bool Input::tapKey(std::string_view k) {
    if (!pressKey(k)) return false;
    st().keyReleases.push_back(*keyIndex(k));
    return true;
}

void Input::pointerMove(Vec2 pos) {
    auto& s = st();
    if (Pointer* p = heldPointer(false, 0)) p->position = pos;
    if (pos == s.pointer) return;
    s.pointer = pos;
    if (s.buttons[0].held) InputRecorder::notePointerMove(pos);
}

void Input::pointerDown(int b, Vec2 pos) {
    if (!validButton(b)) return;
    if (b == 0) pointerWentDown(false, 0, true, pos);
    pressButton(b, pos);
}

void Input::pointerUp(int b, Vec2 pos) {
    if (!validButton(b)) return;
    if (b == 0) pointerWentUp(false, 0, pos);
    releaseButton(b, pos);
}

const std::vector<Input::Pointer>& Input::pointers() { return st().pointers; }

void Input::fingerDown(std::int64_t id, Vec2 pos) {
    auto& s = st();
    if (heldPointer(true, id)) return;
    bool primary = !s.primaryFinger && !s.buttons[0].held;
    pointerWentDown(true, id, primary, pos);
    if (primary) {
        s.primaryFinger = true;
        s.primaryId = id;
        pressButton(0, pos);
    } else {
        s.anyDown = true;
    }
}

void Input::fingerMove(std::int64_t id, Vec2 pos) {
    auto& s = st();
    Pointer* p = heldPointer(true, id);
    if (!p) return;
    p->position = pos;
    if (s.primaryFinger && s.primaryId == id && !(pos == s.pointer)) {
        s.pointer = pos;
        InputRecorder::notePointerMove(pos);
    }
}

void Input::fingerUp(std::int64_t id, Vec2 pos) {
    auto& s = st();
    if (!heldPointer(true, id)) return;
    pointerWentUp(true, id, pos);
    if (s.primaryFinger && s.primaryId == id) {
        s.primaryFinger = false;
        releaseButton(0, pos);
    }
}

void Input::tap(Vec2 pos) {
    pointerDown(0, pos);
    st().pointerRelease = true;
}

void Input::addText(std::string_view utf8) { st().text += utf8; }
void Input::otherKeyPressed() { st().anyDown = true; }

void Input::newFrame() {
    auto& s = st();
    for (auto& f : s.keys) f.newFrame();
    for (auto& f : s.buttons) f.newFrame();
    std::erase_if(s.pointers, [](const Pointer& p) { return !p.held; });
    for (auto& p : s.pointers) p.down = p.up = false;
    s.consumed = false;
    s.anyDown = false;
    s.text.clear();
    s.wheel = 0;
    VirtualInput::newFrame();
    std::vector<int> releases;
    releases.swap(s.keyReleases);
    for (int i : releases) releaseKey(table()[static_cast<size_t>(i)]);
    if (s.pointerRelease) {
        s.pointerRelease = false;
        pointerUp(0, s.pointer);
    }
}

namespace {
bool g_blocked = false;
}

void Input::setBlocked(bool on) { g_blocked = on; }
bool Input::blocked() { return g_blocked; }

void Input::reset() {
    g_blocked = false;
    auto& s = st();
    Vec2 screen = s.screen;
    s = State{};
    s.keys.resize(table().size());
    s.screen = screen;
    VirtualInput::reset();
}

}  // namespace pz
