#include "core/touch_text.h"

#include "core/text_table.h"
#include "platform/input/input.h"
#include "platform/ui/text.h"

std::string touchVariant(const std::string& tableKey) {
    size_t dot = tableKey.find('.');
    if (!pz::Input::touchSeen() || dot == std::string::npos || dot == 0) return "";
    const std::string table = tableKey.substr(0, dot), key = tableKey.substr(dot + 1) + "_touch";
    // A missing row reads back as its key.
    if (texts::yazi(table, key) == key) return "";
    return texts::secili(table, key);
}

void TouchText::onFrame() {
    if (shown_) return;
    const std::string touch = touchVariant(textKey);
    if (touch.empty()) return;
    shown_ = true;
    if (pz::Text* t = getComponent<pz::Text>()) t->text = touch;
}
