#include "flying/parallax_layer.h"

#include "platform/engine/entity.h"
#include "platform/engine/time.h"
#include "platform/physics/rigidbody2d.h"

void ParallaxLayer::onFrame() {
    pz::Entity* ref = referans.get();
    pz::Rigidbody2D* body = ref ? ref->getComponent<pz::Rigidbody2D>() : nullptr;
    if (!body || uzunluk <= 0) return;
    // Scaled time: a pause or an ad holds the layer where it is.
    float dx = body->velocity().x * oran * pz::Time::deltaTime;
    if (dx == 0) return;
    const auto& segmentler = entity().children();
    const float tur = uzunluk * static_cast<float>(segmentler.size());
    for (const pz::EntityRef& r : segmentler) {
        pz::Entity* s = r.get();
        if (!s) continue;
        pz::Vec2& p = s->transform.localPosition;
        p.x += dx;
        // Left by a whole length: round to the back of the row (and the other way for a
        // course moving right).
        if (p.x <= -uzunluk)
            p.x += tur;
        else if (p.x >= tur - uzunluk)
            p.x -= tur;
    }
}
