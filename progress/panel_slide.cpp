#include "progress/panel_slide.h"

#include <algorithm>

#include "platform/engine/entity.h"
#include "platform/engine/time.h"
#include "platform/ui/rect_transform.h"

namespace {
pz::RectTransform* rectOf(const pz::EntityRef& e) {
    pz::Entity* p = e.get();
    return p ? p->getComponent<pz::RectTransform>() : nullptr;
}

// Ease out with a small overshoot past the place, then back.
float easeOutBack(float u) {
    const float c = 1.4f, v = u - 1;
    return 1 + (c + 1) * v * v * v + c * v * v;
}
}  // namespace

void PanelSlide::onStart() {
    if (pz::RectTransform* r = rectOf(panel)) {
        yer = r->anchoredPosition;
        yerBelli = true;
    }
}

float PanelSlide::ilerleme() const {
    if (!acikti) return 0;
    if (sure <= 0) return gecen >= gecikme ? 1 : 0;
    return std::clamp((gecen - gecikme) / sure, 0.f, 1.f);
}

void PanelSlide::onLateFrame() {
    pz::Entity* p = panel.get();
    pz::RectTransform* r = rectOf(panel);
    if (!p || !r || !yerBelli) return;
    bool acik = p->activeInHierarchy();
    if (acik && !acikti)
        gecen = 0;
    else if (acik)
        gecen += pz::Time::unscaledDeltaTime;
    acikti = acik;
    if (!acik) {
        r->anchoredPosition = yer;
        return;
    }
    float u = ilerleme();
    float kalan = u <= 0 ? 1 : 1 - easeOutBack(u);
    r->anchoredPosition = {yer.x, yer.y + mesafe * kalan};
}
