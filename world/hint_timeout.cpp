#include "world/hint_timeout.h"

#include "core/touch_hint.h"
#include "platform/engine/time.h"
#include "platform/input/input.h"
#include "platform/ui/text.h"
#include "world/level_props.h"

void HintTimeout::onFrame() {
    pz::Entity* h = hint.get();
    if (!h) return;
    if (!timedOut_ && pz::Time::timeSinceLevelLoad() >= seconds) {
        timedOut_ = true;
        h->setActive(false);
    }
    if (!toggleKey.empty() && pz::Input::getKeyDown(toggleKey)) h->setActive(!h->activeSelf());
    if (!touchShown_) {
        const std::string touch = touchVariant(textKey);
        if (touch.empty()) return;
        touchShown_ = true;
        pz::Text* t = h->getComponent<pz::Text>();
        for (const pz::EntityRef& c : h->children())
            if (!t && c.get()) t = c.get()->getComponent<pz::Text>();
        if (t) t->text = touch;
    }
}
