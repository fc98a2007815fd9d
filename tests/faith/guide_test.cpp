// The prayer guide as shipped (assets/scenes/NamazHocasi.json): its fifteen panels, their
// buttons and its navigation.
#include <gtest/gtest.h>

#include <fstream>

#include "faith/namaz_hocasi.h"
#include "platform/engine/time.h"
#include "platform/ui/ui_system.h"
#include "tests/faith/faith_fixture.h"

namespace pz::test {
namespace {

// Panel field, the stem of its buttons' names.
const std::pair<const char*, const char*> kPanels[] = {
    {"Namaz", "NamazPanel"},        {"NamazResim", "NamazResimPanel"},  {"SabahPanel", "SabahPanel"},
    {"OglePanel", "OglePanel"},     {"IkindiPanel", "IkindiPanel"},     {"AksamPanel", "AksamPanel"},
    {"YatsıPanel", "YatsıPanel"},   {"CumaPanel", "CumaPanel"},         {"CenazePanel", "CenazePanel"},
    {"AbdestPanel", "AbdestPanel"}, {"TeyemmumPanel", "TeyemmumPanel"}, {"GusulPanel", "GusulPanel"},
    {"SurePanel", "SurePanel"},     {"DuaPanel", "DuaPanel"},           {"TesbihatPanel", "TesbihatPanel"},
};

struct Guide : FaithScene {
    void SetUp() override {
        h.loadScene("NamazHocasi");
        h.frames(1);
    }
    NamazHocasi& hoca() { return h.get<NamazHocasi>("Hoca"); }
};

TEST_F(Guide, EachButtonOpensItsOwnPanelAndItsCloseButtonClosesIt) {
    for (auto [field, stem] : kPanels) {
        SCOPED_TRACE(field);
        std::string panel = std::string("Canvas/") + field;
        EXPECT_FALSE(shown(panel)) << "hidden in the scene";
        h.seconds(0.5f);  // the last click has faded
        ASSERT_EQ(clicksPlaying(), 0);
        press(std::string("Canvas/") + stem + "Btn");
        EXPECT_TRUE(shown(panel));
        EXPECT_EQ(clicksPlaying(), 1) << "every press clicks";
        for (auto [other, s] : kPanels)
            if (std::string(other) != field) {
                EXPECT_FALSE(shown(std::string("Canvas/") + other)) << other;
            }
        press(panel + "/Kapat");
        EXPECT_FALSE(shown(panel));
    }
}

TEST_F(Guide, OpeningOnePanelLeavesAnOpenOneOpenAndRepeatsChangeNothing) {
    hoca().NamazPanelAc();
    hoca().SabahPanelAc();
    EXPECT_TRUE(shown("Canvas/Namaz"));
    EXPECT_TRUE(shown("Canvas/SabahPanel"));
    hoca().SabahPanelAc();  // already open
    EXPECT_TRUE(shown("Canvas/SabahPanel"));
    hoca().OglePanelKapat();  // never opened
    EXPECT_FALSE(shown("Canvas/OglePanel"));
    EXPECT_TRUE(shown("Canvas/Namaz"));
    EXPECT_TRUE(shown("Canvas/SabahPanel"));
    hoca().NamazPanelKapat();
    hoca().NamazPanelKapat();
    EXPECT_FALSE(shown("Canvas/Namaz"));
    EXPECT_TRUE(shown("Canvas/SabahPanel"));
    EXPECT_EQ(clicksPlaying(), 0) << "the click is a separate operation";
}

TEST_F(Guide, EnteredFromAPausedScreenItRunsAtNormalSpeed) {
    Time::timeScale = 0;
    h.loadScene("NamazHocasi");
    h.frames(1);
    EXPECT_EQ(Time::timeScale, 1.f);
}

TEST_F(Guide, NavigationLoadsTheScenesAndLeavesTheTimeScale) {
    const std::pair<const char*, const char*> routes[] = {
        {"Canvas/AnaMenuBtn", "AnaMenu"},
        {"Canvas/ZikirmatikBtn", "Zikirmatik"},
        {"Canvas/TesbihatPanel/ZikirmatikBtn", "Zikirmatik"},
    };
    for (auto [button, scene] : routes) {
        SCOPED_TRACE(button);
        h.loadScene("NamazHocasi");
        h.frames(1);
        hoca().TesbihatPanelAc();
        h.frames(1);
        Time::timeScale = 0.5f;
        press(button);
        EXPECT_EQ(Time::timeScale, 0.5f) << "a load by name leaves the time scale";
        h.frames(1);
        EXPECT_EQ(active(), scene);
        Time::timeScale = 1;
    }
    h.loadScene("NamazHocasi");
    h.frames(1);
    hoca().NamazHocasiAc();
    h.frames(2);
    EXPECT_EQ(active(), "NamazHocasi");
    EXPECT_FALSE(shown("Canvas/Namaz")) << "the guide starts again with every panel closed";
}

TEST_F(Guide, TheMenusReachTheGuideAndTheCounterAndTheCounterLeadsBack) {
    const std::pair<const char*, const char*> routes[][2] = {
        {{"AnaMenu", "Canvas/NamazHocasiBtn"}, {"NamazHocasi", ""}},
        {{"AnaMenu", "Canvas/ZikirmatikBtn"}, {"Zikirmatik", ""}},
        {{"LevellerMenu", "Canvas/NamazHocasiBtn"}, {"NamazHocasi", ""}},
        {{"Zikirmatik", "Canvas/NamazHocasiBtn"}, {"NamazHocasi", ""}},
        {{"Zikirmatik", "Canvas/AnaMenuBtn"}, {"AnaMenu", ""}},
    };
    for (auto& r : routes) {
        SCOPED_TRACE(std::string(r[0].first) + " " + r[0].second);
        h.loadScene(r[0].first);
        h.frames(1);
        press(r[0].second);
        h.frames(1);
        EXPECT_EQ(active(), r[1].first);
    }
}

TEST_F(Guide, EveryPanelsButtonsLieInsideItsFrame) {
    for (auto [field, stem] : kPanels) {
        SCOPED_TRACE(field);
        std::string panel = std::string("Canvas/") + field;
        press(std::string("Canvas/") + stem + "Btn");
        Rect frame = h.rt().ui().rectOf(h.at(panel));
        for (const EntityRef& ref : h.at(panel).children()) {
            Entity* child = ref.get();
            if (!child || !child->getComponent<Button>()) continue;
            Rect b = h.rt().ui().rectOf(*child);
            const float border = 14;  // the frame's wooden edge, window pixels at 1280×720
            EXPECT_TRUE(b.x >= frame.x + border && b.y >= frame.y + border && b.x + b.w <= frame.x + frame.w - border &&
                        b.y + b.h <= frame.y + frame.h - border)
                << child->name;
        }
        press(panel + "/Kapat");
    }
}

TEST_F(Guide, TheSourcesPanelOpensAndCloses) {
    press("Canvas/KaynaklarBtn");
    EXPECT_TRUE(shown("Canvas/KaynaklarPanel"));
    press("Canvas/KaynaklarPanel/Kapat");
    EXPECT_FALSE(shown("Canvas/KaynaklarPanel"));
}

TEST(GuideKeys, EscapeClosesTheTopPanelFirstThenGoesBack) {
    TempDir tmp;
    std::string script = tmp.path + "/esc.txt";
    std::ofstream(script) << "0.10 click Canvas/NamazPanelBtn\n0.20 click Canvas/SabahPanelBtn\n"
                             "0.40 key escape\n0.60 key escape\n0.80 key escape\n";
    HarnessOptions o;
    o.scene = "NamazHocasi";
    o.inputScript = script;
    Harness h(o);
    auto shown = [&](const char* p) { return h.engine().findPath(p)->activeSelf(); };
    h.seconds(0.3f);
    EXPECT_TRUE(shown("Canvas/Namaz") && shown("Canvas/SabahPanel"));
    h.seconds(0.2f);
    EXPECT_TRUE(shown("Canvas/Namaz"));
    EXPECT_FALSE(shown("Canvas/SabahPanel")) << "the panel drawn on top closes first";
    h.seconds(0.2f);
    EXPECT_FALSE(shown("Canvas/Namaz"));
    EXPECT_EQ(h.rt().scenes.activeName(), "NamazHocasi");
    h.seconds(0.2f);
    EXPECT_EQ(h.rt().scenes.activeName(), "AnaMenu");
}

}  // namespace
}  // namespace pz::test
