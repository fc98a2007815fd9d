#pragma once
// A short notice in a band at the bottom of the screen, over every scene and across loads, for
// an action whose result the player would otherwise not see (a reward paid, a link opened, a
// share copied). It stands above the banner's strip, clear of the titles and the HUD's values
// along the top, lets touches through and goes after a few real seconds, so a frozen game (a
// pause, an end panel) does not keep it up.
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/scene/registry.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

class Notice : public pz::Component {
  public:
    pz::Ref<pz::Text> message;
    /// The band, lifted above a banner at the bottom taller than its strip.
    pz::Ref<pz::RectTransform> panel;
    /// Real seconds it stays.
    float seconds = 2.5f;

    /// Shows `text` from the "Notice" template; a notice already up gives way to it. Returns
    /// the notice (nullptr, with a log line, when it cannot be shown).
    static Notice* show(const std::string& text, float seconds = 2.5f);

    void onStart() override;
    void onLateFrame() override;

    static void describe(pz::Describe<Notice>& d) {
        d.field("message", &Notice::message).field("panel", &Notice::panel).field("seconds", &Notice::seconds);
    }

  private:
    double until_ = 0;
    float top_ = 0;
    void keepClearOfTheBanner();
};
