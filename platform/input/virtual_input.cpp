#include "platform/input/virtual_input.h"

#include <map>

#include "platform/input/input.h"
#include "platform/input/input_recorder.h"

namespace pz {
namespace {

struct ButtonState {
    bool held = false, down = false, up = false;
};

struct State {
    std::map<std::string, float, std::less<>> axes;
    std::map<std::string, ButtonState, std::less<>> buttons;
};

State& st() {
    static State s;
    return s;
}

// The keys that also work a button of the on-screen layer.
bool keysFor(std::string_view button, bool (*probe)(std::string_view)) {
    if (button == "Jump") return probe("space") || probe("up") || probe("w");
    return false;
}

const ButtonState* button(std::string_view name) {
    auto it = st().buttons.find(name);
    return it == st().buttons.end() ? nullptr : &it->second;
}

}  // namespace

void VirtualInput::setAxis(std::string_view axis, float value) {
    value = clampf(value, -1.f, 1.f);
    auto it = st().axes.find(axis);
    if (it == st().axes.end()) it = st().axes.emplace(std::string(axis), 0.f).first;
    if (it->second == value) return;
    it->second = value;
    InputRecorder::noteAxis(axis, value);
}

float VirtualInput::onScreenAxis(std::string_view axis) {
    auto it = st().axes.find(axis);
    return it == st().axes.end() ? 0.f : it->second;
}

float VirtualInput::getAxis(std::string_view axis) {
    float v = onScreenAxis(axis);
    return v != 0 ? v : Input::getAxisRaw(axis);
}

void VirtualInput::setButton(std::string_view name, bool down) {
    auto it = st().buttons.find(name);
    if (it == st().buttons.end()) it = st().buttons.emplace(std::string(name), ButtonState{}).first;
    ButtonState& b = it->second;
    if (b.held == down) return;
    b.held = down;
    (down ? b.down : b.up) = true;
    InputRecorder::noteButton(name, down);
}

bool VirtualInput::getButton(std::string_view name) {
    const ButtonState* b = button(name);
    return (b && b->held) || keysFor(name, Input::getKey);
}
bool VirtualInput::getButtonDown(std::string_view name) {
    const ButtonState* b = button(name);
    return (b && b->down) || keysFor(name, Input::getKeyDown);
}
bool VirtualInput::getButtonUp(std::string_view name) {
    const ButtonState* b = button(name);
    return (b && b->up) || keysFor(name, Input::getKeyUp);
}

void VirtualInput::newFrame() {
    for (auto& [n, b] : st().buttons) b.down = b.up = false;
}

void VirtualInput::reset() { st() = State{}; }

}  // namespace pz
