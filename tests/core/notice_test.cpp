// A notice keeps clear of a banner at either edge of the screen, at either window shape
// (letterboxed included).
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "core/notice.h"
#include "platform/adservice/ad_objects.h"
#include "platform/adservice/ad_service.h"
#include "platform/input/input.h"
#include "platform/render/camera_math.h"
#include "platform/ui/ui_system.h"
#include "tests/support/harness.h"

using namespace pz;
using namespace pz::test;

namespace {

Rect noticeRect(Harness& h) {
    Notice* n = Notice::show("deneme");
    EXPECT_NE(n, nullptr);
    h.frames(2);
    if (!n || !n->panel) return {};
    return h.rt().ui().rectOf(n->panel->entity());
}

// The notice stands above the bottom strip kept for a banner: a banner at the top leaves it
// where it is, one at the bottom never covers it (it lifts the notice when taller than the strip).
TEST(NoticePlacement, ANoticeStaysClearOfABannerAtEitherEdge) {
    for (auto [w, hgt] : {std::pair{1280, 720}, std::pair{800, 600}}) {
        for (AdPosition where : {AdPosition::Top, AdPosition::Bottom}) {
            SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(hgt) +
                         (where == AdPosition::Top ? " top" : " bottom"));
            HarnessOptions o;
            o.width = w;
            o.height = hgt;
            Harness h(o);
            h.loadScene("AnaMenu");
            h.frames(2);
            AdService& ads = *AdService::current();
            ASSERT_TRUE(ads.visibleBanners().empty());
            Rect clear = noticeRect(h);
            ads.setFillDelay(0);  // the test network fills at once
            ads.setFillRate(1);
            auto banner = BannerView::create("unit", AdSize::Banner, where);
            banner->loadAd({});
            h.frames(2);
            ASSERT_EQ(ads.visibleBanners().size(), 1u);
            Vec2 screen = Input::screenSize();
            AdRect strip = AdService::bannerRect(*banner, screen.x, screen.y);
            Rect moved = noticeRect(h);
            EXPECT_NEAR(moved.x, clear.x, 0.5f);
            if (where == AdPosition::Top) EXPECT_NEAR(moved.y, clear.y, 0.5f) << "a top banner does not move it";
            const bool overlaps = moved.y < strip.y + strip.h - 0.5f && strip.y < moved.y + moved.h - 0.5f;
            EXPECT_FALSE(overlaps) << "notice " << moved.y << "+" << moved.h << ", banner " << strip.y << "+"
                                   << strip.h;
            banner->destroy();
        }
    }
}

}  // namespace
