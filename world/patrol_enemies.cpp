#include "world/patrol_enemies.h"

#include <sstream>

#include "platform/engine/engine.h"
#include "platform/engine/layers.h"
#include "platform/engine/log.h"
#include "platform/engine/random.h"
#include "platform/engine/time.h"
#include "platform/scene/loader.h"

pz::Vec2 moveTowards(pz::Vec2 from, pz::Vec2 to, float step) {
    pz::Vec2 d = to - from;
    float len = d.length();
    if (len <= step || len < 1e-6f) return to;
    return from + d * (step / len);
}

void releaseOwnSpots(pz::Entity& mover, const std::vector<pz::EntityRef>& spots) {
    for (const pz::EntityRef& s : spots) {
        pz::Entity* spot = s.get();
        if (!spot) continue;
        for (pz::Entity* p = spot->parent(); p; p = p->parent())
            if (p == &mover) {
                spot->setParent(mover.parent(), true);
                break;
            }
    }
}

bool walkSpots(pz::Transform& t, const std::vector<pz::EntityRef>& spots, int& i, float& waitTime, float startWaitTime,
               float speed) {
    if (i < 0 || i >= static_cast<int>(spots.size())) i = 0;
    pz::Entity* spot = spots.empty() ? nullptr : spots[i].get();
    if (!spot) return false;
    pz::Vec2 target = spot->transform.position();
    t.setPosition(moveTowards(t.position(), target, speed * pz::Time::deltaTime));
    if (pz::Vec2::distance(t.position(), target) < 0.1f) {
        if (waitTime <= 0) {
            i = spots[i] == spots.back() ? 0 : i + 1;
            waitTime = startWaitTime;
        } else {
            waitTime -= pz::Time::deltaTime;
        }
    }
    return true;
}

// ---- AIBasic ----

void AIBasic::describe(pz::Describe<AIBasic>& d) {
    d.field("animator", &AIBasic::animator, pz::animatorWith({}, {"Idle"}))
        .field("spriteRenderer", &AIBasic::spriteRenderer)
        .field("speed", &AIBasic::speed)
        .field("waitTime", &AIBasic::waitTime)
        .field("moveSpots", &AIBasic::moveSpots)
        .field("startWaitTime", &AIBasic::startWaitTime)
        .field("i", &AIBasic::i)
        .field("actualPos", &AIBasic::actualPos);
}

void AIBasic::onStart() {
    waitTime = startWaitTime;
    releaseOwnSpots(entity(), moveSpots);
}

void AIBasic::onFrame() {
    // A fresh direction check every frame.
    startRoutine(CheckEnemyMoving());

    // Walk toward the waypoint; at it, wait, then head for the next one.
    if (!walkSpots(transform(), moveSpots, i, waitTime, startWaitTime, speed)) {
        if (!warned_) pz::log("AIBasic: " + entity().name + " has no waypoint to walk to");
        warned_ = true;
    }
}

pz::Routine AIBasic::CheckEnemyMoving() {
    actualPos = transform().position();
    float before = actualPos.x;
    co_await pz::seconds(0.5f);
    float now = transform().position().x;
    if (now > before) {
        if (spriteRenderer) spriteRenderer->flipX = true;
        if (animator) animator->SetBool("Idle", false);
    } else if (now < before) {
        if (spriteRenderer) spriteRenderer->flipX = false;
        if (animator) animator->SetBool("Idle", false);
    } else if (animator) {
        animator->SetBool("Idle", true);
    }
}

// ---- DusmanHavaKontrol ----

void DusmanHavaKontrol::describe(pz::Describe<DusmanHavaKontrol>& d) {
    d.field("gidilecekNoktalar", &DusmanHavaKontrol::gidilecekNoktalar)
        .field("aradakiMesafeyiBirKereAl", &DusmanHavaKontrol::aradakiMesafeyiBirKereAl)
        .field("aradakiMesafe", &DusmanHavaKontrol::aradakiMesafe)
        .field("aradakiMesafeSayaci", &DusmanHavaKontrol::aradakiMesafeSayaci)
        .field("ilerimiGerimi", &DusmanHavaKontrol::ilerimiGerimi)
        .field("player", &DusmanHavaKontrol::player)
        .field("layermask", &DusmanHavaKontrol::layermask)
        .field("hiz", &DusmanHavaKontrol::hiz)
        .field("onTaraf", &DusmanHavaKontrol::onTaraf)
        .field("arkaTaraf", &DusmanHavaKontrol::arkaTaraf)
        .field("spriteRenderer", &DusmanHavaKontrol::spriteRenderer)
        .field("kursun", &DusmanHavaKontrol::kursun)
        .field("atesZamani", &DusmanHavaKontrol::atesZamani);
}

void DusmanHavaKontrol::onStart() {
    // The mask from its layer names.
    mask_ = 0;
    std::stringstream names(layermask);
    for (std::string n; std::getline(names, n, ',');) {
        n.erase(0, n.find_first_not_of(' '));
        n.erase(n.find_last_not_of(' ') + 1);
        if (n.empty()) continue;
        int l = pz::Layers::index(n);
        if (l < 0)
            pz::log("DusmanHavaKontrol: unknown layer \"" + n + "\" in layermask");
        else
            mask_ |= 1u << l;
    }
    // One slot per child, then the hero and our sprite.
    size_t n = entity().children().size();
    gidilecekNoktalar.assign(n, pz::EntityRef());
    player = pz::Engine::get().findWithTag("Player");
    spriteRenderer = getComponent<pz::SpriteRenderer>();
    // The points move out from under us (in their order), so they stay put while we fly.
    for (size_t k = 0; k < n; ++k) {
        pz::Entity* first = entity().children().empty() ? nullptr : entity().children().front().get();
        if (!first) break;
        gidilecekNoktalar[k] = first;
        first->setParent(entity().parent(), true);
    }
    if (gidilecekNoktalar.size() < 2)
        pz::log("DusmanHavaKontrol: " + entity().name + " needs at least two points; it stays put");
}

void DusmanHavaKontrol::onPhysicsStep() {
    beniGordumu();
    bool seen = ray && ray.entity() && ray.entity()->compareTag("Player");
    if (seen) {
        hiz = 1.5f;
        if (spriteRenderer) spriteRenderer->sprite = onTaraf;
        atesEt();
    } else {
        hiz = 0.3f;
        if (spriteRenderer) spriteRenderer->sprite = arkaTaraf;
    }
    noktalaraGit();
}

pz::Vec2 DusmanHavaKontrol::getYon() {
    pz::Entity* p = player.get();
    if (!p) return {};
    return (p->transform.position() - transform().position()).normalized();
}

void DusmanHavaKontrol::beniGordumu() {
    ray = {};
    if (!player.alive()) return;
    ray = pz::Physics2D::raycast(transform().position(), getYon(), 1000, mask_);
}

void DusmanHavaKontrol::atesEt() {
    atesZamani += pz::Time::fixedDeltaTime;
    if (atesZamani > pz::Random::range(0.9f, 1.0f)) {
        if (kursun)
            pz::instantiate(kursun, transform().position());
        else
            pz::log("DusmanHavaKontrol: kursun is not set; no shot");
        atesZamani = 0;
    }
}

void DusmanHavaKontrol::noktalaraGit() {
    int last = static_cast<int>(gidilecekNoktalar.size()) - 1;
    if (last < 1) return;
    if (aradakiMesafeSayaci < 0 || aradakiMesafeSayaci > last) aradakiMesafeSayaci = 0;
    pz::Entity* point = gidilecekNoktalar[aradakiMesafeSayaci].get();
    if (!point) return;
    pz::Vec2 here = transform().position(), there = point->transform.position();
    // The heading is taken once per leg.
    if (aradakiMesafeyiBirKereAl) {
        aradakiMesafe = (there - here).normalized();
        aradakiMesafeyiBirKereAl = false;
    }
    // 2–3. Distance before the move, then the move.
    float distance = pz::Vec2::distance(here, there);
    transform().setPosition(here + aradakiMesafe * (pz::Time::fixedDeltaTime * hiz));
    // Ping-pong along the chain.
    if (distance < 0.5f) {
        aradakiMesafeyiBirKereAl = true;
        if (aradakiMesafeSayaci == last) {
            ilerimiGerimi = false;
            --aradakiMesafeSayaci;
        } else if (aradakiMesafeSayaci != 0) {
            aradakiMesafeSayaci += ilerimiGerimi ? 1 : -1;
        } else {
            ilerimiGerimi = true;
            ++aradakiMesafeSayaci;
        }
    }
}
