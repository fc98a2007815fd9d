#pragma once
// What of the world a player sees under a banner: every collider's box (obstacles, platforms,
// pickups, the hero) on screen, cut to the camera's viewport (the world draws nowhere else),
// against every banner shown now.
#include <string>
#include <vector>

#include "platform/adservice/ad_service.h"
#include "platform/engine/engine.h"
#include "platform/physics/collider2d.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"

namespace pz::test {

struct UnderTheBanner {
    bool bannerUp = false;
    /// Paths of the colliders that meet a banner.
    std::vector<std::string> paths;
};

inline UnderTheBanner worldUnderTheBanner(Engine& e) {
    UnderTheBanner out;
    AdService* ads = AdService::current();
    Camera* cam = Camera::main();
    Renderer* r = Renderer::current();
    if (!ads || !cam || !r) return out;
    auto banners = ads->visibleBanners();
    out.bannerUp = !banners.empty();
    CameraView v = cam->view();
    const Rect& vp = v.viewport();
    for (Collider2D* c : e.findAll<Collider2D>()) {
        if (!c->isActiveAndEnabled()) continue;
        Bounds2D b = c->bounds();
        Vec2 lo = v.worldToScreen(b.min), hi = v.worldToScreen(b.max);
        // On screen y runs down: the box's top is the world's max.
        float x0 = std::max(lo.x, vp.x), x1 = std::min(hi.x, vp.x + vp.w);
        float y0 = std::max(hi.y, vp.y), y1 = std::min(lo.y, vp.y + vp.h);
        if (x0 >= x1 || y0 >= y1) continue;
        for (auto& banner : banners) {
            AdRect s = AdService::bannerRect(*banner, float(r->width()), float(r->height()));
            if (x0 < s.x + s.w && s.x < x1 && y0 < s.y + s.h && s.y < y1) {
                out.paths.push_back(c->entity().path());
                break;
            }
        }
    }
    return out;
}

}  // namespace pz::test
