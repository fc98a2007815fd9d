#include "hero/hero_bullets.h"

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/time.h"
#include "platform/physics/collider2d.h"

void NinjaKursunMove::onFrame() {
    // Along its own axes; the bullet is made unrotated, so this is a straight flight.
    pz::Vec2 step{(direction ? 1.f : -1.f) * speed * pz::Time::deltaTime, 0};
    transform().translate(rotate(step, transform().rotation()));
}

void NinjaKursunDuvarGecmeme::onTriggerBegin(pz::Collider2D& other) {
    pz::Entity& o = other.entity();
    if (o.compareTag("ninjaKursun")) pz::Engine::get().destroy(o);
}

void kursunKontrol::onStart() {
    // The first flying enemy found gives every bullet its direction.
    if (pz::Entity* e = pz::Engine::get().findWithTag("dusmanHava"))
        for (auto& c : e->components())
            if (auto* y = dynamic_cast<DusmanYonu*>(c.get())) {
                DusmanHv = y;
                break;
            }
    fizik = getComponent<pz::Rigidbody2D>();
    if (!DusmanHv || !fizik) {
        pz::log("kursunKontrol: no flying enemy (tagged dusmanHava) or no body to push");
        return;
    }
    // One ordinary force.
    fizik->addForce(DusmanHv->getYon() * 150, pz::ForceMode::Force);
}
