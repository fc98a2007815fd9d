#include "core/touch_hint.h"

#include "core/text_table.h"
#include "platform/engine/log.h"
#include "platform/input/input.h"

void TouchHint::onStart() {
    const size_t dot = touchKey.find('.');
    std::string problem;
    if (dot == std::string::npos || dot == 0 || dot + 1 == touchKey.size())
        problem = "touchKey \"" + touchKey + "\" is not TABLE.KEY";
    else if (!text.get())
        problem = "no text to switch";
    if (problem.empty()) return;
    pz::log("TouchHint on " + entity().path() + ": " + problem);
    setEnabled(false);
}

void TouchHint::onFrame() {
    if (shown_ || !pz::Input::touchSeen()) return;
    pz::Text* t = text.get();
    if (!t) return;
    const size_t dot = touchKey.find('.');
    // The scene's Language may have switched already: the row in the language chosen, whose
    // pair the switch then finds like any other.
    t->text = texts::secili(touchKey.substr(0, dot), touchKey.substr(dot + 1));
    shown_ = true;
}
