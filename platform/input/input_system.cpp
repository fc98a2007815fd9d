#include "platform/input/input_system.h"

#include <SDL.h>

#include <string>

#include "platform/engine/app.h"
#include "platform/engine/time.h"
#include "platform/input/input.h"
#include "platform/input/input_recorder.h"

namespace pz {
namespace {

// Our key name for an SDL key, or empty.
std::string keyName(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z) return std::string(1, static_cast<char>('a' + (k - SDLK_a)));
    if (k >= SDLK_0 && k <= SDLK_9) return std::string(1, static_cast<char>('0' + (k - SDLK_0)));
    if (k >= SDLK_F1 && k <= SDLK_F12) return "f" + std::to_string(1 + (k - SDLK_F1));
    switch (k) {
    case SDLK_SPACE:
        return "space";
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return "return";
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
        return "escape";  // the phone's back button
    case SDLK_BACKSPACE:
        return "backspace";
    case SDLK_TAB:
        return "tab";
    case SDLK_LCTRL:
        return "left ctrl";
    case SDLK_RCTRL:
        return "right ctrl";
    case SDLK_LSHIFT:
        return "left shift";
    case SDLK_RSHIFT:
        return "right shift";
    case SDLK_LALT:
        return "left alt";
    case SDLK_RALT:
        return "right alt";
    case SDLK_LEFT:
        return "left";
    case SDLK_RIGHT:
        return "right";
    case SDLK_UP:
        return "up";
    case SDLK_DOWN:
        return "down";
    case SDLK_DELETE:
        return "delete";
    case SDLK_HOME:
        return "home";
    case SDLK_END:
        return "end";
    default:
        return {};
    }
}

}  // namespace

std::string padKeyName(int button) {
    switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
        return "pad a";
    case SDL_CONTROLLER_BUTTON_B:
        return "pad b";
    case SDL_CONTROLLER_BUTTON_X:
        return "pad x";
    case SDL_CONTROLLER_BUTTON_Y:
        return "pad y";
    case SDL_CONTROLLER_BUTTON_START:
        return "pad start";
    case SDL_CONTROLLER_BUTTON_BACK:
        return "pad back";
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        return "pad left";
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        return "pad right";
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
        return "pad up";
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        return "pad down";
    default:
        return {};
    }
}

float padStickValue(int raw) {
    float v = raw / 32767.f;
    const float dead = 0.25f;  // a resting stick never walks the hero
    if (v > -dead && v < dead) return 0;
    return clampf(v, -1, 1);
}

namespace {

int mouseButton(Uint8 b) {
    if (b == SDL_BUTTON_LEFT) return 0;
    if (b == SDL_BUTTON_RIGHT) return 1;
    if (b == SDL_BUTTON_MIDDLE) return 2;
    return -1;
}

}  // namespace

InputSystem::InputSystem() {
    if (SDL_WasInit(SDL_INIT_VIDEO)) {
        if (SDL_Window* w = SDL_GetKeyboardFocus()) {
            int ww = 0, wh = 0;
            SDL_GetWindowSize(w, &ww, &wh);
            if (ww > 0 && wh > 0) Input::setScreenSize(ww, wh);
        }
        // Controllers plugged in now arrive as "device added" events.
        pads_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
        if (SDL_GetNumTouchDevices() > 0) Input::setTouchSeen(true);
    }
}

InputSystem::~InputSystem() {
    if (pads_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void InputSystem::physicsStep(float) { Input::stepConsumed(); }

void InputSystem::setScript(InputScript script) { script_ = std::move(script); }

void InputSystem::beginFrame() {
    Input::newFrame();
    if (SDL_WasInit(SDL_INIT_VIDEO)) pollSdl();
    if (script_) script_->play(Time::tickTime);
}

void InputSystem::endFrame() { InputRecorder::endFrame(); }

void InputSystem::pollSdl() {
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
        switch (ev.type) {
        case SDL_QUIT:
            App::quitRequested = true;
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            if (ev.key.repeat) break;
            std::string name = keyName(ev.key.keysym.sym);
            if (ev.type == SDL_KEYDOWN) {
                if (name.empty())
                    Input::otherKeyPressed();
                else
                    Input::pressKey(name);
            } else if (!name.empty()) {
                Input::releaseKey(name);
            }
            break;
        }
        case SDL_TEXTINPUT:
            Input::addText(ev.text.text);
            break;
        case SDL_MOUSEWHEEL:
            Input::addWheel(ev.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -ev.wheel.preciseY : ev.wheel.preciseY);
            break;
        case SDL_CONTROLLERDEVICEADDED:
            SDL_GameControllerOpen(ev.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (SDL_GameController* c = SDL_GameControllerFromInstanceID(ev.cdevice.which)) SDL_GameControllerClose(c);
            Input::setPadStickX(0);
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            std::string name = padKeyName(ev.cbutton.button);
            if (name.empty()) break;
            if (ev.type == SDL_CONTROLLERBUTTONDOWN)
                Input::pressKey(name);
            else
                Input::releaseKey(name);
            break;
        }
        case SDL_CONTROLLERAXISMOTION:
            if (ev.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) Input::setPadStickX(padStickValue(ev.caxis.value));
            break;
        case SDL_MOUSEMOTION:
            if (ev.motion.which != SDL_TOUCH_MOUSEID)
                Input::pointerMove({static_cast<float>(ev.motion.x), static_cast<float>(ev.motion.y)});
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // Touches arrive as finger events; SDL's mouse copies of them are skipped.
            if (ev.button.which == SDL_TOUCH_MOUSEID) break;
            int b = mouseButton(ev.button.button);
            Vec2 p{static_cast<float>(ev.button.x), static_cast<float>(ev.button.y)};
            if (ev.type == SDL_MOUSEBUTTONDOWN)
                Input::pointerDown(b, p);
            else
                Input::pointerUp(b, p);
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            Input::setTouchSeen(true);
            // Finger positions are 0–1 of the window. Every finger is a pointer of its own; the
            // first one down also works the primary pointer.
            Vec2 s = Input::screenSize();
            Vec2 p{ev.tfinger.x * s.x, ev.tfinger.y * s.y};
            std::int64_t id = ev.tfinger.fingerId;
            if (ev.type == SDL_FINGERDOWN)
                Input::fingerDown(id, p);
            else if (ev.type == SDL_FINGERUP)
                Input::fingerUp(id, p);
            else
                Input::fingerMove(id, p);
            break;
        }
        case SDL_APP_WILLENTERBACKGROUND:
            App::focused = false;
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            App::focused = true;
            break;
        case SDL_WINDOWEVENT:
            switch (ev.window.event) {
            case SDL_WINDOWEVENT_FOCUS_LOST:
                App::focused = false;
                break;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                App::focused = true;
                break;
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                Input::setScreenSize(ev.window.data1, ev.window.data2);
                for (auto& cb : Input::onWindowResized)
                    if (cb) cb(ev.window.data1, ev.window.data2);
                break;
            default:
                break;
            }
            break;
        default:
            break;
        }
    }
}

}  // namespace pz
