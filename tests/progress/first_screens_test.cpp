// The first minutes as a new player sees them, kept as pictures in build/screens at 1280×720 and
// 800×600: levels of the three thirds mid-run and GEZI at a sign and at the water, all with the
// banner up and nothing of the world under it, and the main menu in English after EN was chosen
// on the start screen.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "platform/adservice/ad_service.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"
#include "tests/flying/flap_bot.h"
#include "tests/progress/world_clear_of_banner.h"
#include "tests/support/harness.h"

using namespace pz;
using namespace pz::test;

namespace {

// Plays the first scenes of the game at two window sizes, saves pictures of them and checks facts
// that a picture alone would not prove. Each test builds a harness from options(), which takes the
// window size from the test's parameter, and runs it to the moment of interest. It then calls
// shot(), and on the levels and GEZI worldClear() just before it. Both work on the running game,
// so the harness must still be alive when they are called.
struct Size {
    int w, h;
    const char* tag;
    // GoogleTest finds this function by the argument's type and prints the tag in its messages
    // instead of the raw bytes of the struct.
    friend void PrintTo(const Size& s, std::ostream* os) { *os << s.tag; }
};

class FirstScreens : public ::testing::TestWithParam<Size> {
  protected:
    HarnessOptions options(const std::string& scene = "") const {
        HarnessOptions o;
        o.width = GetParam().w;
        o.height = GetParam().h;
        o.scene = scene;
        return o;
    }
    void shot(const std::string& name) {
        std::string dir = std::string(PZ_BINARY_DIR) + "/screens";
        std::filesystem::create_directories(dir);
        // The tag in the name keeps the pictures of the two window sizes from overwriting each
        // other.
        std::string path = dir + "/" + name + "_" + GetParam().tag + ".png";
        Renderer::current()->screenshot(path);
        // A tiny file would mean an empty picture. If no file was written, file_size throws, which
        // fails the test as well.
        EXPECT_GT(std::filesystem::file_size(path), 5000u) << path;
    }
    /// The banner is up and nothing of the world lies under it.
    void worldClear(Harness& h, const std::string& where) {
        UnderTheBanner u = worldUnderTheBanner(h.engine());
        EXPECT_TRUE(u.bannerUp) << where << ": no banner";
        EXPECT_TRUE(u.paths.empty()) << where << ": " << (u.paths.empty() ? "" : u.paths.front())
                                     << " lies under the banner";
    }
};

TEST_P(FirstScreens, LevelsOfTheThreeThirdsMidRunWithTheBannerUp) {
    for (int level : {1, 8, 15}) {
        Harness h(options());
        flytest::FlapBot bot;
        // Added before the level loads, so the bot is there from the level's first frame.
        h.engine().addSystem(&bot);
        h.loadScene(std::to_string(level));
        h.seconds(10);
        worldClear(h, "level " + std::to_string(level));
        shot("Level" + std::to_string(level) + "_banner");
        // The bot is declared after the harness and destroyed before it, so the engine must let go
        // of it first.
        h.engine().removeSystem(&bot);
    }
}

TEST_P(FirstScreens, GeziAtASignAndAtTheWaterWithTheBannerUp) {
    HarnessOptions o = options("GEZI");
    o.inputScript = std::string(PZ_TEST_DIR) + "/../hero/data/gezi_full_run.txt";
    Harness h(o);
    h.frames(2);
    Entity* sign = h.engine().findPath("Map/Dunya/Tabela_cift_zipla");
    Entity* water = h.engine().findPath("Map/Nesneler/Su");
    ASSERT_TRUE(sign && water);
    bool atSign = false, atWater = false;
    // At most 7200 frames. The loop ends sooner once both places were passed or the run has left
    // GEZI.
    for (int i = 0; i < 60 * 120 && !(atSign && atWater) && h.rt().scenes.activeName() == "GEZI"; ++i) {
        h.frames(1);
        Entity* hero = h.engine().find("Ninja");
        // The hero may be missing in a frame; that frame is skipped rather than ending the run.
        if (!hero) continue;
        float x = hero->transform.position().x;
        if (!atSign && std::fabs(x - sign->transform.position().x) < 0.5f) {
            h.frames(20);  // the sign's text has come up
            worldClear(h, "GEZI at the sign");
            shot("GEZI_sign_banner");
            atSign = true;
        }
        // True from one unit before the water onwards, with no upper bound, so a fast hero cannot
        // jump past the check; atWater keeps it to one picture.
        if (!atWater && x > water->transform.position().x - 1) {
            worldClear(h, "GEZI at the water");
            shot("GEZI_water_banner");
            atWater = true;
        }
    }
    // Without this check a run that ended early would pass with no pictures taken.
    EXPECT_TRUE(atSign && atWater) << "the recorded run did not pass the sign and the water";
}

TEST_P(FirstScreens, TheMainMenuInEnglishAfterEnOnTheStartScreen) {
    Harness h(options("Giris"));
    h.frames(2);
    ASSERT_TRUE(h.rt().ui().clickPath("Canvas/DilSecimi/EN"));
    h.frames(1);
    h.loadScene("AnaMenu");
    h.seconds(0.5f);
    // The language was chosen in another scene, so this text shows that the choice outlived the
    // load.
    EXPECT_EQ(h.get<Text>("Canvas/OynaBtn/Text").text, "Play");
    shot("AnaMenu_english_from_start");
}

TEST_P(FirstScreens, TheStartScreenAndTheMainMenuStandOverADriftingSkyWithAHeroClearOfTheControls) {
    for (const char* scene : {"Giris", "AnaMenu"}) {
        SCOPED_TRACE(scene);
        Harness h(options(scene));
        h.frames(2);
        Camera* cam = Camera::main();
        ASSERT_TRUE(cam);
        Rect view = cam->view().viewport();
        EXPECT_EQ((Vec2{view.x, view.y}), (Vec2{0, 0})) << "the sky fills the window, no bars";
        EXPECT_EQ((Vec2{view.w, view.h}), (Vec2{float(GetParam().w), float(GetParam().h)}));
        // A tile of the clouds and of the far hills, where the screen shows them.
        auto onScreen = [&](const char* layer) {
            // The same first tile is measured before and after the drift, so the difference is its
            // own movement on the screen.
            Entity* tile = h.at(layer).children().front().get();
            return cam->worldToScreenPoint(tile->transform.position()).x;
        };
        float camX = cam->transform().position().x, clouds = onScreen("Bulutlar"), hills = onScreen("UzakTepeler");
        h.seconds(4);
        EXPECT_GT(cam->transform().position().x - camX, 0.5f) << "the camera drifts right";
        // Earlier minus later position, so a move to the left counts as positive: from 400 to 300
        // gives 100.
        float cloudsMoved = clouds - onScreen("Bulutlar"), hillsMoved = hills - onScreen("UzakTepeler");
        EXPECT_GT(hillsMoved, 0) << "the hills pass by";
        EXPECT_GT(cloudsMoved, hillsMoved) << "the clouds slide past faster than the hills";
        // The hero over the sky: in the window, under no control.
        Vec2 hero = cam->worldToScreenPoint(h.at("Main Camera/Kahraman").transform.position());
        // The hero's position must keep more than 40 pixels from the left and right edges of the
        // window.
        EXPECT_GT(hero.x, 40);
        EXPECT_LT(hero.x, GetParam().w - 40);
        EXPECT_EQ(h.rt().ui().controlAt(hero), nullptr);
        shot(std::string(scene) + "_sky");
    }
}

// The tag ends each test's name, where GoogleTest accepts only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Windows, FirstScreens,
                         ::testing::Values(Size{1280, 720, "1280x720"}, Size{800, 600, "800x600"}),
                         [](const auto& i) { return std::string(i.param.tag); });

}  // namespace
