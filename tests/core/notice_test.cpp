// A notice keeps clear of a banner at the top of the screen: its panel moves down by just the
// banner's depth into the game's canvas, at either window shape (letterboxed included).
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

TEST(NoticePlacement, ANoticeMovesDownByTheTopBannersDepthIntoTheCanvas) {
    for (auto [w, hgt] : {std::pair{1280, 720}, std::pair{800, 600}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(hgt));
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
        auto banner = BannerView::create("unit", AdSize::Banner, AdPosition::Top);
        banner->loadAd({});
        h.frames(2);
        ASSERT_EQ(ads.visibleBanners().size(), 1u);
        Vec2 screen = Input::screenSize();
        AdRect strip = AdService::bannerRect(*banner, screen.x, screen.y);
        Rect canvas = letterbox(w, hgt);
        Rect moved = noticeRect(h);
        EXPECT_NEAR(moved.y, clear.y + (strip.y + strip.h - canvas.y), 1.0f);
        EXPECT_GE(moved.y, strip.y + strip.h - 0.5f) << "not under the banner";
        EXPECT_NEAR(moved.x, clear.x, 0.5f);
        banner->destroy();
    }
}

}  // namespace
