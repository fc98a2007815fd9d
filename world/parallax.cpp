#include "world/parallax.h"

#include <cmath>
#include <string>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/time.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/loader.h"

namespace {

constexpr float kSmoothTime = 0.3f;

// Critically damped smoothing toward `target`, started from rest (the velocity is not kept
// between frames, so the pace depends on the step as well as on the distance).
float smoothFromRest(float current, float target, float dt) {
    float omega = 2 / kSmoothTime;
    float x = omega * dt;
    float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = omega * change * dt;
    return target + (change + temp) * decay;
}

float spriteWidth(const pz::Entity& e) {
    auto* sr = e.getComponent<pz::SpriteRenderer>();
    return sr ? sr->boundsSize().x : 0;
}

}  // namespace

void BGHareket::describe(pz::Describe<BGHareket>& d) {
    d.field("levels", &BGHareket::levels)
        .field("mainCamera", &BGHareket::mainCamera)
        .field("screenBounds", &BGHareket::screenBounds)
        .field("choke", &BGHareket::choke)
        .field("scrollSpeed", &BGHareket::scrollSpeed);
}

void BGHareket::onStart() {
    // 1–2. The camera here and the world point of the screen's top-right corner.
    mainCamera = getComponent<pz::Camera>();
    pz::Vec2 half = mainCamera ? mainCamera->halfViewSize() : pz::Vec2{};
    if (!mainCamera) pz::log("BGHareket: no Camera on " + entity().name);
    screenBounds = transform().position() + half;
    // Tile every layer.
    for (auto& layer : levels)
        if (pz::Entity* l = layer.get()) loadChildObjects(*l);
}

void BGHareket::loadChildObjects(pz::Entity& layer) {
    auto* sr = layer.getComponent<pz::SpriteRenderer>();
    float step = spriteWidth(layer) - choke;
    if (!sr || step <= 0) {
        pz::log("BGHareket: layer " + layer.name + " has no sprite wider than choke; not tiled");
        return;
    }
    int n = static_cast<int>(std::ceil(screenBounds.x * 2 / step));
    pz::Vec2 at = layer.transform.position();
    pz::Entity& spare = pz::instantiate(layer, at);
    for (int i = 0; i <= n; ++i) {
        pz::Entity& tile = pz::instantiate(spare, {step * i, at.y}, 0, &layer);
        tile.name = layer.name + std::to_string(i);
        tile.transform.localScale = {1, 1};  // the layer's own size, not the layer's scale twice
    }
    pz::Engine::get().destroy(spare);
    // Only the tiles draw from here on.
    sr->setEnabled(false);
}

void BGHareket::onFrame() {
    pz::Vec2 p = transform().position();
    p.x = smoothFromRest(p.x, p.x + scrollSpeed, pz::Time::deltaTime);
    transform().setPosition(p);
}

void BGHareket::onLateFrame() {
    for (auto& layer : levels)
        if (pz::Entity* l = layer.get()) repositionChildObjects(*l);
}

void BGHareket::repositionChildObjects(pz::Entity& layer) {
    // The tiles stay in x order, so the leftmost is the first and the rightmost the last.
    pz::Entity* first = nullptr;
    pz::Entity* last = nullptr;
    for (auto& c : layer.children()) {
        pz::Entity* t = c.get();
        if (!t || t->destroyed()) continue;
        float x = t->transform.position().x;
        if (!first || x < first->transform.position().x) first = t;
        if (!last || x > last->transform.position().x) last = t;
    }
    if (!first) return;
    float h = spriteWidth(*last) / 2 - choke;
    float camX = transform().position().x;
    pz::Vec2 lp = last->transform.position(), fp = first->transform.position();
    if (camX + screenBounds.x > lp.x + h)
        first->transform.setPosition({lp.x + 2 * h, lp.y});
    else if (camX - screenBounds.x < fp.x - h)
        last->transform.setPosition({fp.x - 2 * h, fp.y});
}

void BGAlex::describe(pz::Describe<BGAlex>& d) {
    d.field("moveSpeed", &BGAlex::moveSpeed)
        .field("offset", &BGAlex::offset)
        .field("startPosition", &BGAlex::startPosition)
        .field("newXPos", &BGAlex::newXPos);
}

void BGAlex::onStart() { startPosition = transform().position(); }

void BGAlex::onFrame() {
    // Without a wrap length the strip has nowhere to wrap to: it stays at its anchor.
    if (offset <= 0) return;
    float v = -static_cast<float>(pz::Time::timeSinceLevelLoad()) * moveSpeed;
    newXPos = v - offset * std::floor(v / offset);
    transform().setPosition({startPosition.x + newXPos, startPosition.y});
}
