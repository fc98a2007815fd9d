// The main menu, a level's end panel and a prayer-guide page switched to English by their EN
// buttons, kept as pictures in build/screenshots.
#include <gtest/gtest.h>

#include <filesystem>

#include "flying/ninja.h"
#include "flying/oyun_kontrol.h"
#include "platform/physics/box_collider2d.h"
#include "platform/render/renderer.h"
#include "platform/ui/text.h"
#include "platform/ui/text_page.h"
#include "platform/ui/ui_system.h"
#include "tests/support/harness.h"

using namespace pz;
using namespace pz::test;

namespace {

void shot(const std::string& name) {
    std::string dir = std::string(PZ_BINARY_DIR) + "/screenshots";
    std::filesystem::create_directories(dir);
    std::string path = dir + "/" + name + ".png";
    Renderer::current()->screenshot(path);
    EXPECT_GT(std::filesystem::file_size(path), 5000u) << path;
}

void pressEnglish(Harness& h, const std::string& at) {
    ASSERT_TRUE(h.rt().ui().clickPath(at));
    h.frames(2);
}

HarnessOptions sceneOptions(const char* scene) {
    HarnessOptions o;
    o.scene = scene;
    return o;
}

TEST(EnglishScreens, MainMenuLevelEndPanelAndAGuidePage) {
    {
        Harness h(sceneOptions("AnaMenu"));
        h.frames(2);
        pressEnglish(h, "Canvas/DilSecimi/EN");
        EXPECT_EQ(h.get<Text>("Canvas/OynaBtn/Text").text, "Play");
        shot("AnaMenu_en");
    }
    {
        Harness h(sceneOptions("1"));
        h.seconds(4.5f);
        auto& ninja = h.get<Ninja>("Ninja");
        ninja.onTriggerBegin(*h.get<OyunKontrol>("GameController").kapilar[0]->getComponent<BoxCollider2D>());
        h.seconds(1);
        ASSERT_TRUE(h.at("Canvas/LevelEndPanel").activeSelf());
        pressEnglish(h, "Canvas/DilSecimi/EN");
        EXPECT_EQ(h.get<Text>("Canvas/LevelEndPanel/Title").text, "Level Complete");
        shot("Level1_end_panel_en");
    }
    {
        Harness h(sceneOptions("NamazHocasi"));
        h.frames(2);
        ASSERT_TRUE(h.rt().ui().clickPath("Canvas/NamazPanelBtn"));
        h.seconds(0.5f);
        pressEnglish(h, "Canvas/DilSecimi/EN");
        EXPECT_EQ(h.get<TextPage>("Canvas/Namaz/Sayfa").language, "en");
        shot("NamazHocasi_panel_en");
    }
}

}  // namespace
