#include "flying/crash_feedback.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/entity.h"
#include "platform/engine/time.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/image.h"

void CrashFeedback::describe(pz::Describe<CrashFeedback>& d) {
    d.field("flas", &CrashFeedback::flas)
        .field("kamera", &CrashFeedback::kamera)
        .field("flasSure", &CrashFeedback::flasSure)
        .field("flasAlfa", &CrashFeedback::flasAlfa)
        .field("sarsintiSure", &CrashFeedback::sarsintiSure)
        .field("sarsintiGucu", &CrashFeedback::sarsintiGucu)
        .field("donusHizi", &CrashFeedback::donusHizi)
        .field("olumRengi", &CrashFeedback::olumRengi)
        .op("baslat", &CrashFeedback::baslat);
}

void CrashFeedback::baslat() {
    if (basladi()) return;
    gecen = 0;
    if (pz::Entity* k = kamera.get()) kameraYeri = k->transform.position();
    if (pz::Entity* f = flas.get()) f->setActive(true);
    if (auto* sr = getComponent<pz::SpriteRenderer>()) sr->color = olumRengi;
    onLateFrame();
}

void CrashFeedback::onLateFrame() {
    // After every frame's updates: the tumble wins over the hero's own tilt.
    if (!basladi()) return;
    const float t = gecen;
    gecen += pz::Time::deltaTime;

    transform().setRotation(-donusHizi * t);

    if (pz::Entity* f = flas.get()) {
        float kalan = flasSure > 0 ? std::max(0.f, 1 - t / flasSure) : 0;
        if (auto* img = f->getComponent<pz::Image>()) img->color.a = flasAlfa * kalan;
        if (kalan == 0) f->setActive(false);
    }

    if (pz::Entity* k = kamera.get()) {
        float guc = sarsintiSure > 0 ? sarsintiGucu * std::max(0.f, 1 - t / sarsintiSure) : 0;
        // Fixed sines, not the game's random: replays stay exact.
        pz::Vec2 kayma{guc * std::sin(t * 71.f), guc * std::cos(t * 53.f)};
        k->transform.setPosition(kameraYeri + kayma);
    }
}
