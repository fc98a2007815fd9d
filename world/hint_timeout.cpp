#include "world/hint_timeout.h"

#include "platform/engine/time.h"
#include "platform/input/input.h"

void HintTimeout::onFrame() {
    pz::Entity* h = hint.get();
    if (!h) return;
    if (!timedOut_ && pz::Time::timeSinceLevelLoad() >= seconds) {
        timedOut_ = true;
        h->setActive(false);
    }
    if (!toggleKey.empty() && pz::Input::getKeyDown(toggleKey)) h->setActive(!h->activeSelf());
}
