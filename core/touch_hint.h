#pragma once
// A text that names keys (Space, Esc, M) and has a second row naming touches: once the device
// has shown a touch, the touch row shows instead, in the language chosen. It sits on an
// always-active entity, since the text is often inside a closed dialog (an inactive entity gets
// no frames), and swaps before the frame is drawn.
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/scene/registry.h"
#include "platform/ui/text.h"

class TouchHint : public pz::Component {
  public:
    pz::Ref<pz::Text> text;
    /// "TABLE.KEY" of the row naming touches.
    std::string touchKey;

    void onStart() override;
    void onFrame() override;

    static void describe(pz::Describe<TouchHint>& d) {
        d.field("text", &TouchHint::text).field("touchKey", &TouchHint::touchKey);
    }

  private:
    bool shown_ = false;
};
