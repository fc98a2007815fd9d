#pragma once
// The demo scene's button target: writes a string into a Text and logs it.
#include <string>

#include "platform/engine/component.h"
#include "platform/scene/registry.h"
#include "platform/ui/text.h"

namespace pz {

class DemoLabel : public Component {
public:
    Ref<Text> label;
    void SetText(std::string s);

    static void describe(Describe<DemoLabel>& d) {
        d.field("label", &DemoLabel::label).op("SetText", &DemoLabel::SetText);
    }
};

}  // namespace pz
