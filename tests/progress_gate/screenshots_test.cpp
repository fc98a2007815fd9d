// The screens a player sees, drawn offscreen and kept in build/screenshots/ for a look: the
// menus after a level (banner up), the leaderboard with ten rows from a loopback peer, the
// main menu at 800×600, levels of the three thirds mid-run, a crash and the end panel. Each
// picture is also checked for what must hold in it.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "core/save_keys.h"
#include "flying/ninja.h"
#include "flying/oyun_kontrol.h"
#include "platform/adservice/ad_service.h"
#include "platform/physics/box_collider2d.h"
#include "platform/render/renderer.h"
#include "platform/ui/ui_system.h"
#include "tests/flying/flap_bot.h"
#include "tests/progress_gate/gate_fixture.h"

using namespace pz;
using namespace pz::test;

namespace {

std::string shot(const std::string& name) {
    std::string dir = std::string(PZ_BINARY_DIR) + "/screenshots";
    std::filesystem::create_directories(dir);
    std::string path = dir + "/" + name + ".png";
    Renderer::current()->screenshot(path);
    EXPECT_GT(std::filesystem::file_size(path), 5000u) << path;
    return path;
}

bool waitBanner(Harness& h) {
    for (int i = 0; i < 300; ++i) {
        if (AdService::current() && !AdService::current()->visibleBanners().empty()) return true;
        h.frames(1);
    }
    return false;
}

struct Size {
    int w, h;
    const char* tag;
    friend void PrintTo(const Size& s, std::ostream* os) { *os << s.tag; }
};

class Screens : public ::testing::TestWithParam<Size> {};

TEST_P(Screens, MenusAfterALevelWithTheBannerUp) {
    const Size s = GetParam();
    HarnessOptions o;
    o.width = s.w;
    o.height = s.h;
    Harness h(o);
    keys::unlockLevel("2");
    h.loadScene("1");
    ASSERT_TRUE(waitBanner(h));
    for (const char* name : {"LevellerMenu", "AnaMenu"}) {
        h.loadScene(name);
        h.seconds(0.5f);
        shot(std::string(name) + "_banner_" + s.tag);
    }
}

TEST_P(Screens, NineSliceButtonsHaveNoSeams) {
    const Size s = GetParam();
    HarnessOptions o;
    o.width = s.w;
    o.height = s.h;
    Harness h(o);
    h.loadScene("AnaMenu");
    h.seconds(0.5f);
    shot(std::string("AnaMenu_") + s.tag);
    // Across the middle row and down the middle column of a button, every pixel is the
    // button's: a seam between two slices would let the background through.
    Renderer& r = *Renderer::current();
    uint32_t background = r.pixel(2, r.height() / 2);
    Rect b = h.rt().ui().rectOf(h.at("Canvas/OynaBtn"));
    ASSERT_GT(b.w, 20);
    int seams = 0;
    for (int x = int(b.x) + 4; x < int(b.x + b.w) - 4; ++x) seams += r.pixel(x, int(b.y + b.h / 2)) == background;
    for (int y = int(b.y) + 4; y < int(b.y + b.h) - 4; ++y) seams += r.pixel(int(b.x + b.w / 2), y) == background;
    EXPECT_EQ(seams, 0) << "background showing through Canvas/OynaBtn at " << s.tag;
}

INSTANTIATE_TEST_SUITE_P(Windows, Screens, ::testing::Values(Size{1280, 720, "1280x720"}, Size{800, 600, "800x600"}),
                         [](const auto& i) { return std::string(i.param.tag); });

using LeaderBoardShot = ScreenTest;

TEST_F(LeaderBoardShot, TenRowsFromALoopbackPeer) {
    lb.emplace(dir.path);
    pointLeaderboardAt(lb->base());
    const char* names[] = {"Ayşe", "Mehmet", "Zeynep", "Can", "Elif", "Mustafa", "İrem", "Oğuz", "Şule", "Gökhan"};
    keys::NickName.set(names[0]);
    keys::AltinToplam.set(900);
    h.loadScene("LeaderBoard");
    h.frames(1);
    // The others' scores go up through the game's own submit, one after another.
    for (int i = 1; i < 10; ++i) {
        Highscores::AddNewHighscore(names[i], 900 - i * 37);
        ASSERT_TRUE(settle(h, web));
    }
    ASSERT_TRUE(framesUntil(
        h, [&] { return h.get<Text>("Canvas/Board/Line10").text == "10. Gökhan - 567"; }, 15));
    h.frames(2);
    shot("LeaderBoard_ten_rows");
}

// Mean colour of a window region, 0–255 per channel.
struct Mean {
    double r = 0, g = 0, b = 0;
    double distance(const Mean& o) const { return std::fabs(r - o.r) + std::fabs(g - o.g) + std::fabs(b - o.b); }
};
Mean meanOf(int x0, int y0, int w, int h) {
    const Renderer& rr = *Renderer::current();
    Mean m;
    int n = 0;
    for (int y = y0; y < y0 + h; y += 4)
        for (int x = x0; x < x0 + w; x += 4, ++n) {
            uint32_t v = rr.pixel(x, y);
            m.r += (v >> 16) & 0xff;
            m.g += (v >> 8) & 0xff;
            m.b += v & 0xff;
        }
    m.r /= n;
    m.g /= n;
    m.b /= n;
    return m;
}

class LevelShots : public ::testing::TestWithParam<Size> {
  protected:
    HarnessOptions options() const {
        HarnessOptions o;
        o.width = GetParam().w;
        o.height = GetParam().h;
        return o;
    }
    std::string tag() const { return std::string("_") + GetParam().tag; }
};

TEST_P(LevelShots, ThreeThirdsMidRunACrashAndTheEndPanel) {
    // The lower middle of the window: hills, ground and sky of the level's own theme.
    std::vector<Mean> looks;
    for (int level : {1, 8, 15}) {
        Harness h(options());
        flytest::FlapBot bot;
        h.engine().addSystem(&bot);
        h.loadScene(std::to_string(level));
        h.seconds(10);
        shot("Level" + std::to_string(level) + "_mid_run" + tag());
        const Renderer& r = *Renderer::current();
        looks.push_back(meanOf(r.width() / 2, r.height() / 5, r.width() / 2, r.height() / 2));
        h.engine().removeSystem(&bot);
    }
    for (size_t i = 0; i < looks.size(); ++i)
        for (size_t j = i + 1; j < looks.size(); ++j)
            EXPECT_GT(looks[i].distance(looks[j]), 60)
                << "levels of thirds " << i + 1 << " and " << j + 1 << " look alike";
    {
        Harness h(options());
        h.loadScene("1");
        for (int i = 0; i < 60 * 12 && !h.at("Canvas/GameOverPanel").activeSelf(); ++i) h.frames(1);
        ASSERT_TRUE(h.at("Canvas/GameOverPanel").activeSelf());
        const Renderer& r = *Renderer::current();
        Mean before = meanOf(0, 0, r.width(), r.height());
        h.frames(2);
        shot("Level1_crash" + tag());
        // The flash: the whole picture brighter than just before the crash.
        Mean flash = meanOf(0, 0, r.width(), r.height());
        EXPECT_GT(flash.r + flash.g + flash.b, before.r + before.g + before.b + 150);
        h.seconds(1.5f);
        shot("Level1_game_over" + tag());
    }
    {
        Harness h(options());
        h.loadScene("1");
        h.seconds(4.5f);
        auto& ninja = h.get<Ninja>("Ninja");
        ninja.levelFruit = 4;
        ninja.onTriggerBegin(*h.get<OyunKontrol>("GameController").kapilar[0]->getComponent<BoxCollider2D>());
        h.seconds(1);
        ASSERT_TRUE(h.at("Canvas/LevelEndPanel").activeSelf());
        shot("Level1_end_panel" + tag());
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, LevelShots, ::testing::Values(Size{1280, 720, "1280x720"}, Size{800, 600, "800x600"}),
                         [](const auto& i) { return std::string(i.param.tag); });

}  // namespace
