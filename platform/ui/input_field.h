#pragma once
// A one-line text entry: a press focuses it, typed text (UTF-8) is appended up to
// characterLimit code points, backspace removes a whole code point, return or a press
// elsewhere ends the edit. The value shows in `textComponent` when one is set (its
// `placeholder` Text shows while empty); without them the field draws its own text.
//
// onValueChanged and onEndEdit run their bound operations; an operation that takes a string
// gets the field's text.
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/scene/registry.h"
#include "platform/ui/text.h"

namespace pz {

class Renderer;
struct Rect;
struct StateHash;

class InputField : public Component {
  public:
    InputField();
    ~InputField() override;

    std::string text;
    bool interactable = true;
    /// Most code points the text may hold; 0: no limit.
    int characterLimit = 0;
    Ref<Text> textComponent;
    Ref<Text> placeholder;
    /// Shown (greyed) while empty when there is no placeholder Text.
    std::string placeholderText;
    /// Reference pixels.
    int fontSize = 28;
    Color textColor{0.2f, 0.2f, 0.2f, 1};
    std::vector<OpCall> onValueChanged;
    std::vector<OpCall> onEndEdit;

    bool focused() const { return focused_; }
    /// Appends as typed, respecting characterLimit; returns whether the text changed.
    bool typeText(std::string_view utf8);
    bool backspace();
    /// Sets the text (cut to characterLimit) and shows it.
    void setText(std::string_view utf8);

    /// Engine-internal (the UI system).
    void focus();
    void endEdit();
    void sync();
    void draw(Renderer& r, const Rect& rect, float scale, bool caretOn) const;
    void hash(StateHash& h) const;
    static const std::vector<InputField*>& all();

    static void describe(Describe<InputField>& d) {
        d.field("text", &InputField::text)
            .field("interactable", &InputField::interactable)
            .field("characterLimit", &InputField::characterLimit)
            .field("textComponent", &InputField::textComponent)
            .field("placeholder", &InputField::placeholder)
            .field("placeholderText", &InputField::placeholderText)
            .field("fontSize", &InputField::fontSize)
            .field("textColor", &InputField::textColor)
            .field("onValueChanged", &InputField::onValueChanged)
            .field("onEndEdit", &InputField::onEndEdit);
    }

  private:
    void run(const std::vector<OpCall>& calls) const;
    bool focused_ = false;
    std::string atFocus_;
};

}  // namespace pz
