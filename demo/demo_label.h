#pragma once
// The demo scene's button target: writes a string into a Text and logs it.
#include <string>

#include "platform/engine/component.h"
#include "platform/scene/registry.h"
#include "platform/ui/text.h"

class DemoLabel : public pz::Component {
  public:
    pz::Ref<pz::Text> label;
    void SetText(std::string s);

    static void describe(pz::Describe<DemoLabel>& d) {
        d.field("label", &DemoLabel::label).op("SetText", &DemoLabel::SetText);
    }
};
