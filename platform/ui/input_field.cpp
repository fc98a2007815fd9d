#include "platform/ui/input_field.h"

#include <SDL.h>

#include <algorithm>

#include "platform/engine/outside_text.h"
#include "platform/input/input_recorder.h"
#include "platform/render/renderer.h"
#include "platform/render/utf8.h"

namespace pz {
namespace {
std::vector<InputField*>& fields() {
    static std::vector<InputField*> f;
    return f;
}
}  // namespace

InputField::InputField() { fields().push_back(this); }
InputField::~InputField() {
    if (focused_ && SDL_WasInit(SDL_INIT_VIDEO)) SDL_StopTextInput();
    std::erase(fields(), this);
}
const std::vector<InputField*>& InputField::all() { return fields(); }

void InputField::run(const std::vector<OpCall>& calls) const {
    for (OpCall c : calls) {
        if (c.arg.is_string()) c.arg = text;  // a string operation gets the field's text
        c.invoke();
    }
}

bool InputField::typeText(std::string_view s) {
    std::string before = text;
    for (char32_t cp : utf8::decode(validUtf8(s))) {
        if (cp < 0x20 || cp == 0x7F) continue;  // control characters are keys, not text
        if (characterLimit > 0 && int(utf8::length(text)) >= characterLimit) break;
        text += utf8::encode(cp);
    }
    if (text == before) return false;
    sync();
    run(onValueChanged);
    return true;
}

bool InputField::backspace() {
    if (text.empty()) return false;
    utf8::popBack(text);
    sync();
    run(onValueChanged);
    return true;
}

void InputField::setText(std::string_view s) {
    std::string t = validUtf8(s);  // may come from a reply or the save file
    if (characterLimit > 0) t = utf8::prefix(t, size_t(characterLimit));
    if (t == text) return;
    text = std::move(t);
    sync();
    run(onValueChanged);
}

void InputField::focus() {
    if (focused_) return;
    focused_ = true;
    atFocus_ = text;
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_StartTextInput();
}

void InputField::endEdit() {
    if (!focused_) return;
    focused_ = false;
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_StopTextInput();
    // A recording replays the typing as one "type" line.
    if (text != atFocus_ && InputRecorder::recording() && text.compare(0, atFocus_.size(), atFocus_) == 0)
        InputRecorder::noteType(entity().path(), text.substr(atFocus_.size()));
    run(onEndEdit);
}

void InputField::sync() {
    if (Text* t = textComponent.get()) t->text = text;
    if (Text* p = placeholder.get())
        if (p->entity().activeSelf() != text.empty()) p->entity().setActive(text.empty());
}

void InputField::draw(Renderer& r, const Rect& rect, float scale, bool caretOn) const {
    Text* shown = textComponent.get();
    float pad = 10 * scale;
    Rect inner{rect.x + pad, rect.y, std::max(rect.w - 2 * pad, 1.f), rect.h};
    TextStyle st;
    st.size = fontSize * scale;
    st.align = TextAnchor::MiddleLeft;
    st.wrap = false;
    if (!shown) {
        if (!text.empty()) {
            st.color = textColor;
            r.drawText(text, inner, st);
        } else if (!placeholder.get() && !placeholderText.empty()) {
            st.color = {textColor.r, textColor.g, textColor.b, textColor.a * 0.5f};
            r.drawText(placeholderText, inner, st);
        }
    } else {
        st = shown->style(scale);
    }
    if (!focused_ || !caretOn) return;
    Vec2 size = r.measureText(text.empty() ? std::string_view("|") : std::string_view(text), st.size, st.bold);
    float x = inner.x + (text.empty() ? 0 : size.x) + 1;
    float h = std::min(size.y, rect.h);
    r.fillRect({x, rect.y + (rect.h - h) / 2, std::max(1.f, 2 * scale), h}, shown ? shown->color : textColor);
}

void InputField::hash(StateHash& h) const {
    h.add(std::string_view(text));
    h.add(focused_);
}

}  // namespace pz
