// The test-ad network: fills by delay and rate, the full-screen card with its countdown and
// close control, input blocking and event delivery on the loop.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/input/input.h"
#include "platform/input/input_script.h"
#include "tests/platform/adservice/ad_fixture.h"

namespace pz::test {
namespace {

// Records every event of an ad, in order.
struct Trace {
    std::vector<std::string> events;
    // Each handler is added under a key made of this Trace's address and a number. The numbers
    // must differ, because a second handler under the same key would not count as another
    // subscription. The lambdas capture this, so a Trace must stay where it is while its ad can
    // still deliver events.
    void watch(AdObject& a) {
        a.OnAdLoaded.add({this, 1}, [this](const AdObject&) { events.push_back("loaded"); });
        a.OnAdFailedToLoad.add({this, 2},
                               [this](const AdObject&, const AdError& e) { events.push_back("failed:" + e.message); });
        a.OnAdOpening.add({this, 3}, [this](const AdObject&) { events.push_back("opening"); });
        a.OnAdClosed.add({this, 4}, [this](const AdObject&) { events.push_back("closed"); });
    }
    // Adds the reward event to the four general ones. The cast picks the AdObject overload;
    // without it the call would choose this same function and recurse without end. The amount is
    // cut to a whole number, so a reward of 10 coins reads "rewarded:coins:10".
    void watch(RewardBasedVideoAd& v) {
        watch(static_cast<AdObject&>(v));
        v.OnAdRewarded.add({this, 5}, [this](const AdObject&, const AdReward& r) {
            events.push_back("rewarded:" + r.type + ":" + std::to_string(static_cast<int>(r.amount)));
        });
    }
};

// What the game sees of the input in its frame.
struct InputProbe : Component {
    // Both flags are overwritten every frame, so they tell only about the latest one and must be
    // read before another frame runs.
    bool key = false, tap = false;
    void onFrame() override {
        key = Input::getKeyDown("space");
        tap = Input::tapThisFrame();
    }
};

// Injects input the way the input system does: after its poll, before the ad service looks.
struct Injector : System {
    // Runs once, in the next frame, and is then cleared, so a tap given for one frame is not
    // repeated in later ones.
    std::function<void()> next;
    void beginFrame() override {
        if (next) next();
        next = nullptr;
    }
};

class AdServiceTest : public AdTest {
  protected:
    // The service is taken out and added again so that it stands behind the injector in the
    // engine's list. In the other order it would look at the input before the test's taps are
    // there, and the card could neither block them nor close on them.
    void SetUp() override {
        AdTest::SetUp();
        h.engine().removeSystem(svc);
        h.engine().addSystem(&inject);
        h.engine().addSystem(svc);
    }
    // The engine holds a plain pointer to inject, a member of this fixture, so it is taken out
    // before the rest is torn down.
    void TearDown() override {
        h.engine().removeSystem(&inject);
        AdTest::TearDown();
    }
    /// One frame with this input.
    void frameWith(std::function<void()> input) {
        inject.next = std::move(input);
        h.frames(1);
    }
    Injector inject;
};

TEST_F(AdServiceTest, FillsAfterTheDelayOnTheLoop) {
    svc->setFillDelay(1.0);
    auto ad = InterstitialAd::create("unit");
    Trace t;
    t.watch(*ad);
    // The state changes to Loading inside the call, but no event may come before the loop has run
    // through the delay.
    ad->loadAd(AdRequest::build());
    EXPECT_EQ(ad->state(), AdObject::State::Loading);
    h.seconds(0.9f);
    EXPECT_FALSE(ad->isLoaded());
    EXPECT_TRUE(t.events.empty());
    // 0.9 s and 0.15 s make 1.05 s, just past the delay of 1 s, so the fill falls within this
    // stretch.
    h.seconds(0.15f);
    EXPECT_TRUE(ad->isLoaded());
    EXPECT_EQ(t.events, std::vector<std::string>{"loaded"});
}

TEST_F(AdServiceTest, FillRateIsDeterministic) {
    struct Case {
        double rate;
        const char* pattern;  // L loaded, F failed, per load in order
    };
    // The failures come first: at rate 0.5 the second and fourth loads fill, at 0.25 only the
    // fourth. The same loads must give the same letters on every run, so nothing here may depend
    // on chance.
    for (const Case& c : {Case{1, "LLLL"}, Case{0, "FFFF"}, Case{0.5, "FLFL"}, Case{0.25, "FFFL"}}) {
        SCOPED_TRACE(c.rate);
        // A new service for each case starts the fill pattern from its beginning. With a shared
        // one, the loads of the case before would shift the letters.
        AdService fresh(AdService::Config{0, c.rate});
        h.engine().addSystem(&fresh);
        std::vector<std::shared_ptr<InterstitialAd>> ads;
        for (int i = 0; i < 4; ++i) {
            ads.push_back(InterstitialAd::create("u"));
            ads.back()->loadAd({});
        }
        h.frames(1);
        std::string got;
        // A load that has neither filled nor failed gives '?', which matches no pattern and shows
        // up plainly in the failure message.
        for (auto& a : ads) got += a->isLoaded() ? 'L' : a->state() == AdObject::State::Failed ? 'F' : '?';
        EXPECT_EQ(got, c.pattern);
        // The service is a local of the loop body, so the engine must let go of it before the
        // iteration ends.
        h.engine().removeSystem(&fresh);
    }
}

TEST_F(AdServiceTest, RewardedVideoPaysOnlyAtTheEndOfTheCountdown) {
    svc->config().rewardSeconds = 5;
    auto v = RewardBasedVideoAd::instance();
    Trace t;
    t.watch(*v);

    v->loadAd({}, "unit-a");
    h.frames(1);
    v->show();
    EXPECT_TRUE(svc->coversScreen());
    h.seconds(2);
    // 5 s less the 2 s just run leaves 3. The tolerance is there because time moves in whole
    // frames.
    EXPECT_NEAR(svc->countdownLeft(), 3, 0.05);
    svc->testPressClose();  // closed early: no reward
    // The close is asked for outside the loop; the frame lets its event be delivered before the
    // trace is compared.
    h.frames(1);
    EXPECT_FALSE(svc->coversScreen());
    EXPECT_EQ(t.events, (std::vector<std::string>{"loaded", "opening", "closed"}));
    EXPECT_FALSE(v->isLoaded());  // a shown video must be loaded again

    t.events.clear();
    // The video is one shared instance, so the second load reuses the same object and replaces its
    // unit id. The handlers added above stay on and need not be added again.
    v->loadAd({}, "unit-b");
    EXPECT_EQ(v->unitId(), "unit-b");
    h.frames(1);
    v->show();
    h.seconds(5.1f);
    // The countdown stops at exactly 0 when the time runs over, here by 0.1 s, and does not go
    // negative.
    EXPECT_EQ(svc->countdownLeft(), 0);
    h.seconds(2);  // paid once, however long the card stays up
    svc->testPressClose();
    h.frames(1);
    // The reward is delivered when the countdown ends, so it stands before "closed" in the trace.
    EXPECT_EQ(t.events, (std::vector<std::string>{"loaded", "opening", "rewarded:coins:10", "closed"}));
}

TEST_F(AdServiceTest, TheCardTakesAllInputAndItsCloseControlWorks) {
    Entity& e = h.engine().createEntity("Probe");
    auto& probe = e.addComponent<InputProbe>();
    h.engine().awaken(e);

    // Proves that injected input reaches the probe at all. Without this, the checks for false
    // further down would pass even if the injection did nothing.
    frameWith([] { Input::tapKey("space"); });
    EXPECT_TRUE(probe.key);  // no ad: the game gets it

    auto ad = InterstitialAd::create("unit");
    ad->loadAd({});
    h.frames(1);
    ad->show();
    ad->show();  // a second show while up changes nothing
    h.frames(1);
    ASSERT_TRUE(svc->coversScreen());
    frameWith([] {
        Input::tapKey("space");
        Input::tap({100, 400});  // not on the close control
    });
    EXPECT_FALSE(probe.key);
    EXPECT_FALSE(probe.tap);
    EXPECT_TRUE(svc->coversScreen());
    // A script's click would reach the UI without the pointer: it is refused too.
    bool clicked = false;
    // The handler is shared by the whole process and captures the local clicked by reference, so
    // it has to be cleared before this test returns.
    InputScript::setClickHandler([&](const std::string&) { return clicked = true; });
    InputScript::Event click;
    click.kind = InputScript::Event::Click;
    click.name = "Canvas/PlayBtn";
    InputScript::apply(click);
    EXPECT_FALSE(clicked);
    EXPECT_TRUE(h.logged("the screen is covered; click Canvas/PlayBtn ignored"));

    Vec2 screen = Input::screenSize();
    AdRect c = AdService::closeRect(screen.x, screen.y);
    // Tapping the middle of the rectangle that closeRect works out for the current screen size
    // keeps the test right at any resolution. The rectangle is captured by value because the
    // lambda runs later, inside the frame.
    frameWith([c] { Input::tap({c.x + c.w / 2, c.y + c.h / 2}); });
    EXPECT_FALSE(svc->coversScreen());
    EXPECT_FALSE(probe.tap);  // the closing tap is the card's
    // A closed ad stays in Shown and does not go back to Loaded.
    EXPECT_EQ(ad->state(), AdObject::State::Shown);
    h.frames(1);
    // The same event that was refused under the card now gets through, so the refusal came from
    // the card and not from the click itself.
    InputScript::apply(click);
    EXPECT_TRUE(clicked);
    InputScript::setClickHandler(nullptr);

    // Back closes too.
    auto again = InterstitialAd::create("unit");
    again->loadAd({});
    h.frames(1);
    again->show();
    h.frames(1);
    frameWith([] { Input::tapKey("escape"); });
    EXPECT_FALSE(svc->coversScreen());
}

TEST_F(AdServiceTest, PerUnitRewardedAdNotReadyFailsToShow) {
    auto ad = RewardedAd::create("unit");
    std::vector<std::string> got;
    ad->OnAdFailedToShow.add({&got, 1}, [&](const AdObject&, const AdError& e) { got.push_back(e.message); });
    ad->OnUserEarnedReward.add({&got, 2}, [&](const AdObject&, const AdReward& r) { got.push_back(r.type); });
    // Nothing has been loaded yet, so show() leads to an error event instead of a card. The event
    // is read after a frame, as events are delivered on the loop.
    ad->show();
    h.frames(1);
    EXPECT_EQ(got, std::vector<std::string>{"Ad is not ready"});
    ad->loadAd({});
    h.frames(1);
    ad->show();
    h.frames(1);
    svc->testPressClose();
    h.frames(1);
    EXPECT_EQ(got, (std::vector<std::string>{"Ad is not ready", "coins"}));
}

TEST_F(AdServiceTest, HandlersOfAGoneEntityAreSkippedAndSubscribingTwiceCountsOnce) {
    Entity& owner = h.engine().createEntity("Owner");
    h.engine().awaken(owner);
    auto ad = InterstitialAd::create("unit");
    int calls = 0;
    ad->OnAdLoaded.add(
        {&calls, 1}, [&](const AdObject&) { ++calls; }, owner.ref());
    // Same key as the add above, so the count stays at 1 although this lambda is a different
    // object.
    ad->OnAdLoaded.add(
        {&calls, 1}, [&](const AdObject&) { ++calls; }, owner.ref());
    EXPECT_EQ(ad->OnAdLoaded.count(), 1u);
    // The owner is destroyed before the load starts, and a frame is run so that it is gone by the
    // time the event is due.
    h.engine().destroy(owner);
    h.frames(1);
    ad->loadAd({});
    h.frames(2);
    EXPECT_TRUE(ad->isLoaded());
    // The ad itself loads as usual; only the handler tied to the destroyed owner is left out.
    EXPECT_EQ(calls, 0);
}

TEST_F(AdServiceTest, BannersShowWhenLoadedAndSitAtTheirPosition) {
    auto b = BannerView::create("unit", AdSize::Banner, AdPosition::Bottom);
    EXPECT_FALSE(b->visible());
    // No show() is needed: a banner becomes visible by itself once its load has filled.
    b->loadAd({});
    h.frames(1);
    EXPECT_TRUE(b->visible());
    EXPECT_EQ(svc->visibleBanners().size(), 1u);
    b->hide();
    EXPECT_TRUE(svc->visibleBanners().empty());
    b->show();
    // On a 1280 by 720 screen a bottom banner must end at y 720 and have its middle at x 640,
    // whatever its own size.
    AdRect r = AdService::bannerRect(*b, 1280, 720);
    EXPECT_FLOAT_EQ(r.y + r.h, 720);
    EXPECT_FLOAT_EQ(r.x + r.w / 2, 640);
    // This banner is never loaded: the rectangle follows from size, position and screen alone. A
    // SmartBanner takes the full width, 1280 here.
    auto tl = BannerView::create("unit", AdSize::SmartBanner, AdPosition::TopLeft);
    AdRect s = AdService::bannerRect(*tl, 1280, 720);
    EXPECT_EQ(s.x, 0);
    EXPECT_EQ(s.y, 0);
    EXPECT_EQ(s.w, 1280);
    b->destroy();
    EXPECT_TRUE(svc->visibleBanners().empty());
}

TEST_F(AdServiceTest, RepeatedInitialiseKeepsTheFirstId) {
    svc->initialize("app-1");
    svc->initialize("app-2");
    EXPECT_EQ(svc->appId(), "app-1");
}

}  // namespace
}  // namespace pz::test

#include "platform/render/renderer.h"

namespace pz::test {
namespace {

TEST_F(AdServiceTest, TheCardIsDrawnOverTheGame) {
    Renderer r(RendererOptions{});
    h.engine().addSystem(&r);
    auto ad = InterstitialAd::create("unit");
    ad->loadAd({});
    h.frames(1);
    ad->show();
    h.frames(2);
    r.renderNow();
    // The mask drops the top byte of the pixel, so the comparisons look at the lower 24 bits only.
    auto rgb = [&](int x, int y) { return r.pixel(x, y) & 0xFFFFFF; };
    int w = r.width(), hh = r.height();
    EXPECT_EQ(rgb(5, hh - 5), 0x212638u) << std::hex << rgb(5, hh - 5);  // the card's ground
    uint32_t panel = rgb(w * 0.2, hh * 0.75);
    EXPECT_EQ(panel, 0xFAD640u) << std::hex << panel;  // the yellow panel under "TEST AD"
    AdRect c = AdService::closeRect(w, hh);
    EXPECT_EQ(rgb(c.x + 2, c.y + 2), 0xF2F2F7u) << std::hex << rgb(c.x + 2, c.y + 2);

    svc->testPressClose();
    h.frames(1);
    r.renderNow();
    // The same pixel must change once the card is closed. This shows that the colour checked above
    // came from the card and not from the scene behind it.
    EXPECT_NE(rgb(5, hh - 5), 0x212638u);
    h.engine().removeSystem(&r);
}

}  // namespace
}  // namespace pz::test
