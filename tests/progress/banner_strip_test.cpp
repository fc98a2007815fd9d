// The gameplay banner is up on the levels only (a menu's load takes it down); no control a player
// can press on a level canvas lies under it, nor on a menu under where it stood, dialogs and end
// panels opened included.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <utility>
#include <vector>

#include "platform/adservice/ad_service.h"
#include "platform/input/input.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/input_field.h"
#include "platform/ui/ui_system.h"
#include "tests/support/harness.h"

using namespace pz;
using namespace pz::test;

namespace {

bool overlaps(const Rect& a, const AdRect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

std::vector<std::string> screens() {
    std::vector<std::string> s = {"AnaMenu", "LevellerMenu", "LeaderBoard", "NamazHocasi", "Zikirmatik"};
    for (int n = 1; n <= 21; ++n) s.push_back(std::to_string(n));
    return s;
}

TEST(BannerStrip, NoControlOfAMenuOrALevelSitsUnderTheBanner) {
    for (auto [w, hgt] : {std::pair{1280, 720}, std::pair{800, 600}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(hgt));
        HarnessOptions o;
        o.width = w;
        o.height = hgt;
        Harness h(o);
        h.loadScene("1");
        AdService& ads = *AdService::current();
        for (int i = 0; i < 300 && ads.visibleBanners().empty(); ++i) h.frames(1);
        ASSERT_FALSE(ads.visibleBanners().empty()) << "the level's banner never came up";
        const auto banner = ads.visibleBanners()[0];

        for (const std::string& name : screens()) {
            SCOPED_TRACE(name);
            h.loadScene(name);
            h.frames(2);
            const bool level = std::isdigit(static_cast<unsigned char>(name[0])) != 0;
            EXPECT_EQ(ads.visibleBanners().empty(), !level) << "the banner is up on the levels only";
            Vec2 screen = Input::screenSize();
            AdRect strip = AdService::bannerRect(*banner, screen.x, screen.y);
            // Every panel of every canvas open at once: whichever the player opens, its controls count.
            for (Canvas* c : Canvas::all())
                for (const EntityRef& ch : c->entity().children())
                    if (Entity* e = ch.get()) e->setActive(true);
            int controls = 0;
            for (const UISystem::Node& n : h.rt().ui().layout()) {
                auto* b = n.entity->getComponent<Button>();
                auto* f = n.entity->getComponent<InputField>();
                if (!b && !f) continue;
                ++controls;
                EXPECT_FALSE(overlaps(n.rect, strip)) << n.entity->path() << " lies under the banner";
            }
            EXPECT_GT(controls, 0);
        }
    }
}

}  // namespace
