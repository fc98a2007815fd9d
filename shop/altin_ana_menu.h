#pragma once
// The gold and fruit totals of the menus: reloaded from the store when the scene starts,
// shown every frame.
#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/scene/registry.h"
#include "platform/ui/text.h"

class AltinAnaMenu : public pz::Component {
  public:
    /// The gold total.
    pz::Ref<pz::Text> toplamAltin;
    /// The fruit total.
    pz::Ref<pz::Text> toplamDua;

    void onStart() override;
    void onFrame() override;

    static void describe(pz::Describe<AltinAnaMenu>& d) {
        d.field("toplamAltin", &AltinAnaMenu::toplamAltin).field("toplamDua", &AltinAnaMenu::toplamDua);
    }
};
