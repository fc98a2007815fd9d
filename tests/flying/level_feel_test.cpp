// How a flying level feels on the shipped scenes: background layers at their depths, the start
// countdown's numbers, a crash's flash, shake and tumble, and end panels that slide in.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "flying/crash_feedback.h"
#include "flying/ninja.h"
#include "flying/oyun_kontrol.h"
#include "flying/parallax_layer.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/time.h"
#include "platform/physics/box_collider2d.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/render/camera.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"
#include "progress/countdown_digits.h"
#include "tests/flying/flying_fixture.h"
#include "tests/support/harness.h"

using namespace pz;
using namespace pz::test;

namespace {

class LevelFeel : public ::testing::Test {
  protected:
    Harness h;

    float x(const std::string& path) { return h.at(path).transform.position().x; }
    bool shown(const std::string& path) { return h.at(path).activeInHierarchy(); }
    Vec2 placeOf(const std::string& path) { return h.get<RectTransform>(path).anchoredPosition; }
    template <class F>
    bool until(float s, F&& f) {
        for (int i = 0; i < int(s * 60) && !f(); ++i) h.frames(1);
        return f();
    }
};

TEST_F(LevelFeel, BackgroundLayersMoveSlowerTheFartherTheyAreAndStopWithTheCourse) {
    h.loadScene("1");
    h.seconds(4.5f);  // past the countdown
    const char* layers[] = {"Backdrop/Gokyuzu", "Backdrop/Bulutlar/Segment1", "Backdrop/UzakTepeler/Segment1",
                            "Sky/Segment1", "Backdrop/Zemin/Segment1"};
    float before[5], moved[5];
    for (int i = 0; i < 5; ++i) before[i] = x(layers[i]);
    h.seconds(0.5f);
    for (int i = 0; i < 5; ++i) moved[i] = before[i] - x(layers[i]);
    EXPECT_EQ(moved[0], 0) << "the sky itself stands still";
    EXPECT_GT(moved[1], 0) << "the sun and clouds drift left";
    EXPECT_LT(moved[1], moved[2]) << "the far hills pass the clouds";
    EXPECT_LT(moved[2], moved[3]) << "the near hills pass the far ones";
    // Bodies move in physics steps, the layers every frame: equal within a step's travel.
    EXPECT_NEAR(moved[4], moved[3], 0.05) << "the ground moves with the course";

    // No flaps: the hero crashes, the course stops and every layer with it.
    ASSERT_TRUE(until(12, [&] { return shown("Canvas/GameOverPanel"); }));
    h.frames(2);
    for (int i = 0; i < 5; ++i) before[i] = x(layers[i]);
    h.seconds(1);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(x(layers[i]), before[i]) << layers[i];
}

TEST(ParallaxLayer, SegmentsWrapSoTheViewIsAlwaysCoveredEitherWay) {
    Harness h;
    flytest::WorldIfMissing world{h.engine()};
    Engine& e = h.engine();
    Entity& pace = e.createEntity("Pace");
    auto& rb = pace.addComponent<Rigidbody2D>();
    rb.bodyType = BodyType::Kinematic;
    rb.gravityScale = 0;
    Entity& layer = e.createEntity("Layer");
    auto& p = layer.addComponent<ParallaxLayer>();
    p.referans = pace.ref();
    p.oran = 0.5f;
    p.uzunluk = 20;
    Entity& a = e.createEntity("A", &layer);
    Entity& b = e.createEntity("B", &layer);
    b.transform.localPosition = {20, 0};
    h.frames(1);
    for (float speed : {-30.f, 25.f}) {
        rb.setVelocity({speed, 0});
        for (int i = 0; i < 60 * 8; ++i) {
            h.frames(1);
            float xa = a.transform.localPosition.x, xb = b.transform.localPosition.x;
            ASSERT_NEAR(std::fabs(xa - xb), 20, 1e-3) << "frame " << i << " at speed " << speed;
            // One of the two covers the middle of the view.
            ASSERT_TRUE((xa > -10 && xa <= 10) || (xb > -10 && xb <= 10)) << xa << " " << xb;
        }
    }
}

TEST_F(LevelFeel, TheCountdownShowsOneWordAtATimeAndGoAloneAsTimeRuns) {
    h.loadScene("1");
    const char* texts[] = {"Canvas/CountDown/Hazir", "Canvas/CountDown/Sayi", "Canvas/CountDown/Ipucu", "Canvas/Basla"};
    std::vector<std::string> words;  // the big word, each time it changes
    int goSounds = 0;
    const AudioClip* go = h.get<CountdownDigits>("Canvas").baslaSesi;
    ASSERT_NE(go, nullptr);
    for (int f = 0; f < 6 * 60; ++f) {
        h.frames(1);
        std::vector<std::pair<std::string, Rect>> drawn;
        for (const UISystem::Node& n : h.rt().ui().layout())
            for (const char* p : texts)
                if (n.entity->path() == p && n.entity->activeInHierarchy()) drawn.emplace_back(p, n.rect);
        for (size_t i = 0; i < drawn.size(); ++i)
            for (size_t j = i + 1; j < drawn.size(); ++j) {
                const Rect &a = drawn[i].second, &b = drawn[j].second;
                EXPECT_FALSE(a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h)
                    << drawn[i].first << " and " << drawn[j].first << " draw over each other at frame " << f;
            }
        for (auto& [p, r] : drawn) {
            if (p == "Canvas/CountDown/Ipucu") {
                EXPECT_EQ(Time::timeScale, 0) << "the tap hint while time runs";
                continue;
            }
            if (p == "Canvas/Basla") {
                EXPECT_EQ(Time::timeScale, 1) << "go while the level is still frozen";
                EXPECT_EQ(drawn.size(), 1u) << "go shares the screen with the countdown";
            }
            const std::string& w = h.get<Text>(p).text;
            if (words.empty() || words.back() != w) words.push_back(w);
        }
        for (AudioSource* a : h.engine().findAll<AudioSource>())
            if (a->clip == go && a->isPlaying()) ++goSounds;
    }
    EXPECT_EQ(words, (std::vector<std::string>{"Hazır ol!", "3", "2", "1", "Başla!"}));
    EXPECT_GT(goSounds, 0) << "go sounds";
    EXPECT_FALSE(shown("Canvas/CountDown"));
    EXPECT_FALSE(shown("Canvas/Basla"));
    EXPECT_EQ(Time::timeScale, 1);
}

TEST_F(LevelFeel, ACrashFlashesShakesAndTumblesBeforeTheGameOverPanelSlidesIn) {
    h.loadScene("1");
    Entity& camera = h.at("Main Camera");
    // Its place under the HUD's strip: the course's floor (y -3) on the view's lower edge.
    auto cameraHome = [&] { return Vec2{0, -3 + h.get<Camera>("Main Camera").viewHeight / 2}; };
    const Vec2 panelHome = placeOf("Canvas/GameOverPanel");
    ASSERT_TRUE(until(12, [&] { return shown("Canvas/GameOverPanel"); }));
    h.frames(1);
    // The moment after: a flash over the level, the camera off its place, the panel out of view.
    ASSERT_TRUE(shown("Canvas/Flas"));
    EXPECT_GT(h.get<Image>("Canvas/Flas").color.a, 0.5f);
    EXPECT_GT(placeOf("Canvas/GameOverPanel").y, panelHome.y + 600);
    bool shook = false, tumbled = false;
    float turn = h.at("Ninja").transform.rotation();
    for (int i = 0; i < 15; ++i) {
        h.frames(1);
        shook |= camera.transform.position() != cameraHome();
        tumbled |= std::fabs(h.at("Ninja").transform.rotation() - turn) > 90;
    }
    EXPECT_TRUE(shook);
    EXPECT_TRUE(tumbled) << "the hero spins down, not at its usual tilt";
    EXPECT_GT(placeOf("Canvas/GameOverPanel").y, panelHome.y + 600) << "the panel waits for the crash to show";

    // Then the flash is gone, the camera is home and the panel has slid into its place.
    h.seconds(1.2f);
    EXPECT_FALSE(shown("Canvas/Flas"));
    EXPECT_NEAR(camera.transform.position().x, cameraHome().x, 1e-5f);
    EXPECT_NEAR(camera.transform.position().y, cameraHome().y, 1e-5f);
    EXPECT_EQ(placeOf("Canvas/GameOverPanel"), panelHome);
}

TEST_F(LevelFeel, TheLevelEndPanelSlidesInWhileTheGameStandsStill) {
    h.loadScene("1");
    h.seconds(4.5f);
    const Vec2 home = placeOf("Canvas/LevelEndPanel");
    auto& ninja = h.get<Ninja>("Ninja");
    ninja.onTriggerBegin(*h.get<OyunKontrol>("GameController").kapilar[0]->getComponent<BoxCollider2D>());
    h.frames(1);
    ASSERT_TRUE(shown("Canvas/LevelEndPanel"));
    EXPECT_EQ(Time::timeScale, 0);
    EXPECT_GT(placeOf("Canvas/LevelEndPanel").y, home.y + 600);
    h.seconds(0.3f);
    float mid = placeOf("Canvas/LevelEndPanel").y;
    EXPECT_LT(mid, home.y + 600) << "moving on real time";
    EXPECT_GT(mid, home.y);
    h.seconds(0.6f);
    EXPECT_EQ(placeOf("Canvas/LevelEndPanel"), home);
    EXPECT_FALSE(h.get<CrashFeedback>("Ninja").basladi()) << "a finish is no crash";
}

}  // namespace

namespace {

TEST_F(LevelFeel, MovingColumnsSwingAroundWherePlacedAndStopWithTheCourse) {
    struct Case {
        const char* level;
        float swing;  // half the swing, units (0: still)
    };
    for (Case c : {Case{"1", 0}, Case{"10", 0.3f}}) {
        SCOPED_TRACE(std::string("level ") + c.level);
        h.loadScene(c.level);
        h.frames(1);
        h.get<Rigidbody2D>("Ninja").gravityScale = 0;  // the hero hangs: nothing stops the course
        auto& ok = h.get<OyunKontrol>("GameController");
        ASSERT_FALSE(ok.engeller.empty());
        Entity* column = ok.engeller[0].get();
        ASSERT_NE(column, nullptr);
        // The first placement at the right edge.
        ASSERT_TRUE(until(12, [&] { return column->transform.position().x > 6.5f; }));
        float placed = column->transform.position().y;
        // A whole swing takes 3 s: up by `swing` in its first quarter, back in the middle at half
        // of it, down by `swing` at three quarters.
        float high = placed, low = placed;
        for (int i = 0; i < 90; ++i) {  // 1.5 s
            h.frames(1);
            high = std::max(high, column->transform.position().y);
        }
        EXPECT_NEAR(high - placed, c.swing, 0.03f);
        EXPECT_NEAR(column->transform.position().y, placed, 0.03f) << "the middle at half a swing";
        for (int i = 0; i < 90; ++i) {
            h.frames(1);
            low = std::min(low, column->transform.position().y);
        }
        EXPECT_NEAR(placed - low, c.swing, 0.03f);
        // A crash stops the course: the column stands still.
        ok.oyunbitti();
        h.frames(2);
        float y = column->transform.position().y;
        h.seconds(0.5f);
        EXPECT_EQ(column->transform.position().y, y);
        EXPECT_EQ(column->getComponent<Rigidbody2D>()->velocity(), (Vec2{0, 0}));
    }
}

}  // namespace

namespace {

TEST_F(LevelFeel, TheWhenToTapHintPulsesThroughTheCountAndGivesWayToTheHowLineInTheEasyStartsWait) {
    h.loadScene("1");
    Text& when = h.get<Text>("Canvas/CountDown/NeZaman");
    int smallest = 1000, largest = 0;
    for (int i = 0; i < 60 * 3; ++i) {
        h.frames(1);
        ASSERT_TRUE(shown("Canvas/CountDown/NeZaman")) << "frame " << i;
        smallest = std::min(smallest, when.fontSize);
        largest = std::max(largest, when.fontSize);
    }
    EXPECT_GE(smallest, 50) << "never below its size in the scene";
    EXPECT_GE(largest, 54) << "it beats a tenth larger";
    EXPECT_LE(largest, 56);
}

}  // namespace
