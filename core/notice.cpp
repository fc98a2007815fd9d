#include "core/notice.h"

#include <algorithm>

#include "platform/adservice/ad_service.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/time.h"
#include "platform/input/input.h"
#include "platform/render/camera_math.h"
#include "platform/scene/loader.h"

using namespace pz;

Notice* Notice::show(const std::string& text, float seconds) {
    Engine* e = Engine::current();
    if (!e) return nullptr;
    // Gone from the screen at once, freed after the frame: a component's own frame call (a
    // key's notice) may be what shows the next one.
    for (Notice* old : e->findAll<Notice>())
        if (!old->entity().destroyed()) {
            old->entity().setActive(false);
            e->destroy(old->entity());
        }
    try {
        Entity& n = instantiate(Templates::get("Notice"), {0, 0});
        Notice* notice = n.getComponent<Notice>();
        if (!notice) throw std::runtime_error("the \"Notice\" template has no Notice");
        if (Text* t = notice->message.get()) t->text = text;
        notice->seconds = seconds;
        log("notice: " + text);
        return notice;
    } catch (const std::exception& ex) {
        log(std::string("notice: cannot show \"") + text + "\": " + ex.what());
        return nullptr;
    }
}

void Notice::onStart() {
    until_ = Time::realtimeSinceStartup + seconds;
    if (RectTransform* p = panel.get()) top_ = p->anchoredPosition.y;
    keepClearOfTheBanner();
}

void Notice::onLateFrame() {
    keepClearOfTheBanner();
    // A video's reward is paid while its card still covers the screen: the notice's time
    // starts once the card is closed.
    if (AdService* ads = AdService::current(); ads && ads->coversScreen())
        until_ = std::max(until_, Time::realtimeSinceStartup + seconds);
    if (Time::realtimeSinceStartup >= until_) Engine::get().destroy(entity());
}

void Notice::keepClearOfTheBanner() {
    RectTransform* p = panel.get();
    AdService* ads = AdService::current();
    if (!p || !ads) return;
    // The band stands on the canvas's bottom edge; a banner there that reaches higher than the
    // strip kept for it lifts the band above its top edge (canvas units above the bottom).
    Vec2 screen = Input::screenSize();
    Rect canvas = letterbox(int(screen.x), int(screen.y));
    float scale = canvas.h > 0 ? canvas.h / kReferenceHeight : 1;
    float above = 0;
    for (auto& b : ads->visibleBanners()) {
        AdRect r = AdService::bannerRect(*b, screen.x, screen.y);
        if (r.y >= screen.y / 2) above = std::max(above, (canvas.y + canvas.h - r.y) / scale + 8);
    }
    p->anchoredPosition.y = std::max(top_, above);
}
