// The shipped flying levels as a player meets them: the interstitial, a pause during the
// countdown, keys pressed while paused, the best run, and the desktop keys.
#include <gtest/gtest.h>

#include <string>

#include "core/save_keys.h"
#include "platform/adservice/ad_service.h"
#include "platform/engine/app.h"
#include "platform/engine/time.h"
#include "platform/input/input.h"
#include "platform/input/input_script.h"
#include "platform/physics/box_collider2d.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"
#include "progress/start_panels.h"
#include "tests/flying/flying_fixture.h"

using namespace flytest;
using pz::test::Harness;

namespace {

// Presses in the next frame's input phase, where a finger or a replayed script presses.
struct Presser : pz::System {
    // An empty string means nothing is waiting. A press stays here from the call that sets it
    // until the next beginFrame.
    std::string path, key;
    void beginFrame() override {
        if (!path.empty()) {
            pz::InputScript::Event e;
            e.kind = pz::InputScript::Event::Click;
            // The exchange empties the path as it hands it over, so one request gives one click
            // and later frames stay quiet.
            e.name = std::exchange(path, {});
            pz::InputScript::apply(e);
        }
        if (!key.empty()) pz::Input::tapKey(std::exchange(key, {}));
    }
};

// Drives the loaded scene by queueing a press and running a frame, then reads entities and saved
// keys. The presser is a member declared after the harness, so it is destroyed first and has to
// leave the engine in TearDown while both still exist.
class LevelPlay : public ::testing::Test {
  protected:
    Harness h;
    WorldIfMissing world{h.engine()};
    Presser presser;

    void SetUp() override { h.engine().addSystem(&presser); }
    void TearDown() override { h.engine().removeSystem(&presser); }

    void click(const std::string& path) {
        presser.path = path;
        h.frames(1);
    }
    void key(const std::string& k) {
        presser.key = k;
        h.frames(1);
    }
    // False for an entity that does not exist, as well as for one switched off itself or through a
    // parent.
    bool shown(const std::string& path) {
        pz::Entity* e = h.engine().findPath(path);
        return e && e->activeInHierarchy();
    }
    float heroVy() { return h.get<pz::Rigidbody2D>("Ninja").velocity().y; }
    /// Frames until `f` holds, at most `s` seconds.
    template <class F>
    bool until(float s, F&& f) {
        // Counts 60 frames to the second and checks before each one, then once more after the
        // last: until(1, f) runs at most 60 frames and asks f up to 61 times.
        for (int i = 0; i < int(s * 60); ++i) {
            if (f()) return true;
            h.frames(1);
        }
        return f();
    }
};

TEST_F(LevelPlay, TheInterstitialHoldsTheLevelAndTheCountdownRunsAgainAfterIt) {
    // A fresh save, level 1, no flaps: three deaths, each restarted from the game-over panel.
    h.loadScene("1");
    for (int death = 1; death <= 3; ++death) {
        ASSERT_TRUE(until(12, [&] { return shown("Canvas/GameOverPanel"); })) << "death " << death;
        // The saved count rises by one per death, so the third leaves it at 3 for the next start
        // to find.
        EXPECT_EQ(keys::ReklamKayit.get(), death);
        click("Canvas/GameOverPanel/Tekrar");
        h.frames(1);
    }
    // The fourth start shows the interstitial loaded during the earlier runs.
    pz::AdService& ads = *pz::AdService::current();
    ASSERT_TRUE(until(1, [&] { return ads.coversScreen(); }));
    EXPECT_EQ(keys::ReklamKayit.get(), 0);
    // Taken with the ad already up. The ten seconds that follow outlast the countdown, so a level
    // running on underneath would move the hero from here or end in a crash.
    pz::Vec2 start = h.at("Ninja").transform.position();

    h.seconds(10);
    EXPECT_TRUE(ads.coversScreen());
    EXPECT_EQ(keys::ReklamKayit.get(), 0);
    EXPECT_FALSE(shown("Canvas/GameOverPanel"));
    EXPECT_EQ(h.at("Ninja").transform.position(), start) << "the hero waits where it was";

    // Closed: the whole countdown again, then the run.
    ads.testPressClose();
    h.frames(2);
    ASSERT_FALSE(ads.coversScreen());
    // Frozen at 3.5 s and running a second later brackets the countdown's end. Had it gone on
    // counting under the ad, time would already be running here.
    h.seconds(3.5f);
    EXPECT_EQ(pz::Time::timeScale, 0) << "the countdown starts over once the ad is gone";
    EXPECT_TRUE(shown("Canvas/CountDown"));
    h.seconds(1);
    EXPECT_EQ(pz::Time::timeScale, 1);
    ASSERT_TRUE(until(10, [&] { return shown("Canvas/GameOverPanel"); }));
    // The count was cleared when the ad came, so this death is the first of a new round.
    EXPECT_EQ(keys::ReklamKayit.get(), 1);
}

TEST_F(LevelPlay, APauseDuringTheCountdownHoldsAndDrawsOverIt) {
    h.loadScene("1");
    // One second in, the countdown is still on screen and time is still stopped.
    h.seconds(1);
    click("Canvas/Hud/PauseButton");
    ASSERT_TRUE(shown("Canvas/OptionsPanel"));
    h.seconds(5);  // the countdown's end passes under the panel
    EXPECT_EQ(pz::Time::timeScale, 0);
    EXPECT_FALSE(shown("Canvas/CountDown"));
    EXPECT_FALSE(shown("Canvas/GameOverPanel"));

    // The countdown's text is drawn before (under) every panel.
    auto order = h.rt().ui().layout();
    // The place of an entity in the drawing order, or -1 if it is not there. It captures `order`
    // by reference, so the layout taken again below is the one it searches.
    auto index = [&](const char* path) {
        pz::Entity* e = h.engine().findPath(path);
        for (size_t i = 0; i < order.size(); ++i)
            if (order[i].entity == e) return int(i);
        return -1;
    };
    pz::Entity& countDown = h.at("Canvas/CountDown");
    // The pause has hidden the countdown, so it is switched on just for this layout. Left out of
    // the order it would give -1, which is below the panel's index whatever the real order is.
    countDown.setActive(true);
    order = h.rt().ui().layout();
    EXPECT_LT(index("Canvas/CountDown"), index("Canvas/OptionsPanel"));
    countDown.setActive(false);

    click("Canvas/OptionsPanel/Devam");
    EXPECT_EQ(pz::Time::timeScale, 0) << "the resume counts in";
    h.seconds(3.1f);
    EXPECT_EQ(pz::Time::timeScale, 1);
}

TEST_F(LevelPlay, KeysPressedUnderThePauseDoNotFlapOnResume) {
    h.loadScene("1");
    h.seconds(4.5f);  // past the countdown, falling
    ASSERT_EQ(pz::Time::timeScale, 1);
    click("Canvas/Hud/PauseButton");
    ASSERT_EQ(pz::Time::timeScale, 0);
    // Read after time has stopped, so it is the falling speed the resume should carry on from.
    float before = heroVy();
    ASSERT_LT(before, 0);
    for (int i = 0; i < 3; ++i) key("space");
    click("Canvas/OptionsPanel/Devam");
    h.seconds(3.1f);  // the resume's count-in
    ASSERT_EQ(pz::Time::timeScale, 1);
    // Gravity makes the speed more negative once time runs, while a flap held over from the pause
    // would have turned it upward.
    EXPECT_LT(heroVy(), before) << "still falling: no flap carried over";

    // A press after the resume flaps as ever.
    key("space");
    // The flap is a force that needs a physics step to become speed. A step is longer than a
    // frame, so a single frame might hold none.
    h.frames(2);
    EXPECT_GT(heroVy(), 0);
}

TEST_F(LevelPlay, EscPausesARunningLevelAndResumesIt) {
    h.loadScene("1");
    h.seconds(4.5f);
    key("escape");
    h.frames(1);
    EXPECT_TRUE(shown("Canvas/OptionsPanel"));
    EXPECT_EQ(pz::Time::timeScale, 0);
    key("escape");
    h.frames(1);
    EXPECT_FALSE(shown("Canvas/OptionsPanel"));
    EXPECT_EQ(pz::Time::timeScale, 0) << "the resume counts in";
    h.seconds(3.1f);
    EXPECT_EQ(pz::Time::timeScale, 1);
}

TEST_F(LevelPlay, PickedUpGoldIsHiddenAtOnceWithASparkleAndBackWhenItsColumnComesRound) {
    h.loadScene("1");
    h.seconds(4.5f);
    auto& ok = h.get<OyunKontrol>("GameController");
    // The gold is looked up by tag among the children of the first column in the pool, the one
    // brought round again below.
    pz::Entity& column = *ok.engeller[0].get();
    pz::Entity* gold = nullptr;
    for (const pz::EntityRef& c : column.children())
        if (c->compareTag("Altin")) gold = c.get();
    ASSERT_NE(gold, nullptr);
    int before = Ninja::altin;
    // The hook is called directly, so the test does not depend on the hero flying into the gold.
    h.get<Ninja>("Ninja").onTriggerBegin(*gold->getComponent<pz::BoxCollider2D>());
    EXPECT_EQ(Ninja::altin, before + 1);
    EXPECT_FALSE(gold->activeSelf()) << "hidden at once";
    EXPECT_NE(h.engine().findPath("Parilti"), nullptr) << "a sparkle where it was";
    // The course places that column again: its gold with it.
    ok.sayac = 0;
    // With the index at 0 and the timer already at its interval, the next frame places column 0
    // instead of waiting a whole turn of the pool.
    ok.degisimZaman = ok.degisimZamanKolon;
    h.frames(1);
    EXPECT_TRUE(gold->activeSelf());
}

// `stored` is the saved best before the run, `run` the fruit collected in it and `kept` the best
// expected afterwards. PrintTo lets gtest show a failing row in words.
struct BestCase {
    int stored, run, kept;
    friend void PrintTo(const BestCase& c, std::ostream* os) {
        *os << "best " << c.stored << ", run " << c.run << " -> " << c.kept;
    }
};

class BestRun : public LevelPlay, public ::testing::WithParamInterface<BestCase> {};

TEST_P(BestRun, TheLevelEndKeepsTheBestRunsFruitAndShowsIt) {
    const BestCase c = GetParam();
    keys::LevelSonuHighAltiin.set(c.stored);
    h.loadScene("1");
    h.seconds(4.5f);
    auto& ninja = h.get<Ninja>("Ninja");
    // Set directly in place of collecting that many fruits. The door then ends the level with this
    // count.
    ninja.levelFruit = c.run;
    // The hero reaches the door.
    auto& ok = h.get<OyunKontrol>("GameController");
    ASSERT_FALSE(ok.kapilar.empty());
    ninja.onTriggerBegin(*ok.kapilar[0]->getComponent<pz::BoxCollider2D>());
    h.frames(1);
    ASSERT_TRUE(shown("Canvas/LevelEndPanel"));
    EXPECT_EQ(keys::LevelSonuHighAltiin.get(), c.kept);
    // The panel shows the kept best and not this run's count: with 7 stored and a run of 4 it
    // reads 7.
    EXPECT_EQ(h.get<pz::Text>("Canvas/LevelEndPanel/HighText").text, std::to_string(c.kept));
}

// In these rows `kept` is the larger of `stored` and `run`.
INSTANTIATE_TEST_SUITE_P(Table, BestRun,
                         ::testing::Values(BestCase{0, 3, 3},    // a first finish sets it
                                           BestCase{2, 5, 5},    // a better run raises it
                                           BestCase{7, 4, 7},    // a weaker one leaves it
                                           BestCase{0, 0, 0}));  // no fruit, nothing to keep

}  // namespace

namespace {

TEST_F(LevelPlay, ResumeHoldsTheHeroForThreeSecondsOfRealTimeCountingThenTheRunGoesOn) {
    h.loadScene("1");
    h.seconds(4.3f);  // the run is going
    click("Canvas/Hud/PauseButton");
    h.seconds(1);
    click("Canvas/OptionsPanel/Devam");
    EXPECT_FALSE(shown("Canvas/OptionsPanel"));
    pz::Vec2 held = h.at("Ninja").transform.position();
    pz::Text& digits = h.get<pz::Text>("Canvas/CountDown/Sayi");
    std::string seen;
    // Whole-number arithmetic: 60 * 29 / 10 is 174 frames, just short of the three seconds, so the
    // hero must hold still in every one of them.
    for (int i = 0; i < 60 * 29 / 10; ++i) {  // 2.9 s
        h.frames(1);
        ASSERT_EQ(h.at("Ninja").transform.position(), held) << "moved at frame " << i;
        // A digit stays up for many frames and is added only when it differs from the last one
        // noted, which reduces the whole count to "321".
        if (shown("Canvas/CountDown/Sayi") && (seen.empty() || seen.back() != digits.text.back())) seen += digits.text;
    }
    EXPECT_EQ(seen, "321");
    h.seconds(0.3f);
    EXPECT_EQ(pz::Time::timeScale, 1);
    EXPECT_LT(h.at("Ninja").transform.position().y, held.y) << "the run goes on";
}

TEST_F(LevelPlay, EscDuringTheCountdownPausesAndTheCountResumesAfterTheResume) {
    h.loadScene("1");
    h.seconds(1);
    key("escape");
    EXPECT_TRUE(shown("Canvas/OptionsPanel"));
    h.seconds(6);
    EXPECT_EQ(pz::Time::timeScale, 0) << "the pause holds past the countdown's end";
    key("escape");  // the resume
    EXPECT_FALSE(shown("Canvas/OptionsPanel"));
    // Still frozen at 2.8 s and running at 3.2 s: the count-in takes its three seconds after the
    // resume, however long the pause was.
    h.seconds(2.8f);
    EXPECT_EQ(pz::Time::timeScale, 0);
    h.seconds(0.4f);
    EXPECT_EQ(pz::Time::timeScale, 1);
}

}  // namespace

namespace {

TEST_F(LevelPlay, EscAfterTheLevelsEndDoesNotPause) {
    h.loadScene("1");
    h.seconds(4.5f);
    // The finish: time stands still behind the level-end panel.
    auto& ok = h.get<OyunKontrol>("GameController");
    ASSERT_FALSE(ok.kapilar.empty());
    h.get<Ninja>("Ninja").onTriggerBegin(*ok.kapilar[0]->getComponent<pz::BoxCollider2D>());
    h.frames(1);
    // Time is stopped by the finish already, so it cannot tell whether Esc paused. Only the
    // options panel can.
    ASSERT_EQ(pz::Time::timeScale, 0);
    key("escape");
    h.frames(1);
    EXPECT_FALSE(shown("Canvas/OptionsPanel")) << "an ended level has no run to pause";
}

}  // namespace
