// The loop's contract: hook order, time scale, scheduled calls, routines and destroy.
#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "platform/engine/time.h"
#include "tests/platform/engine/recorder.h"

namespace pz::test {
namespace {

using Strings = std::vector<std::string>;

TEST(Engine, HookOrderAcrossTheFirstFramesAndWithinAFrame) {
    Strings log;  // outlives the engine, which still reports onDestroy
    Engine eng;
    Entity& e = eng.createEntity("A");
    auto& r = e.addComponent<Recorder>();
    r.out = &log;
    eng.awaken(e);
    EXPECT_EQ(log, Strings({"R:create"}));
    eng.frame(0.02f);  // one physics step at 0.02 s
    EXPECT_EQ(log, Strings({"R:create", "R:start", "R:physics", "R:frame", "R:late"}));
    log.clear();
    eng.frame(0.01f);  // no step due yet
    EXPECT_EQ(log, Strings({"R:frame", "R:late"}));
    log.clear();
    eng.frame(0.03f);  // 0.04 accumulated: two steps
    EXPECT_EQ(log, Strings({"R:physics", "R:physics", "R:frame", "R:late"}));
}

TEST(Engine, EntitiesCreatedDuringAFrameStartNextFrame) {
    Strings log;  // outlives the engine, which still reports onDestroy
    Engine eng;
    struct Spawner : Component {
        Strings* out;
        bool done = false;
        void onFrame() override {
            if (done) return;
            done = true;
            Entity& e = Engine::get().createEntity("B");
            auto& r = e.addComponent<Recorder>();
            r.out = out;
            r.label = "B";
            Engine::get().awaken(e);
        }
    };
    Entity& s = eng.createEntity("S");
    s.addComponent<Spawner>().out = &log;
    eng.frame(0.005f);
    EXPECT_EQ(log, Strings({"B:create"}));
    eng.frame(0.005f);
    EXPECT_EQ(log, Strings({"B:create", "B:start", "B:frame", "B:late"}));
}

TEST(Engine, InactiveEntitiesGetNoCallsUntilActivated) {
    Strings log;  // outlives the engine, which still reports onDestroy
    Engine eng;
    Entity& e = eng.createEntity("A");
    e.setActive(false);
    e.addComponent<Recorder>().out = &log;
    eng.awaken(e);
    eng.frame(0.02f);
    EXPECT_TRUE(log.empty());
    e.setActive(true);
    EXPECT_EQ(log, Strings({"R:create"}));
    eng.frame(0.01f);
    EXPECT_EQ(log, Strings({"R:create", "R:start", "R:frame", "R:late"}));
}

struct Waiter : Component {
    int scaled = 0, real = 0, invoked = 0, frames = 0, eof = 0;
    void onStart() override {
        startRoutine(scaledWait());
        startRoutine(realWait());
        invoke([this] { ++invoked; }, 0.5f);
    }
    void onFrame() override { ++frames; }
    Routine scaledWait() {
        co_await seconds(0.5f);
        ++scaled;
    }
    Routine realWait() {
        co_await realSeconds(0.5f);
        ++real;
        co_await endOfFrame();
        ++eof;
    }
};

TEST(Engine, TimeScaleZeroFreezesPhysicsScaledWaitsAndInvokesButNotFramesOrRealWaits) {
    Strings log;  // outlives the engine, which still reports onDestroy
    Engine eng;
    Entity& e = eng.createEntity("A");
    auto& w = e.addComponent<Waiter>();
    auto& r = e.addComponent<Recorder>();
    r.out = &log;
    eng.awaken(e);
    eng.frame(0.02f);
    Time::timeScale = 0;
    log.clear();
    for (int i = 0; i < 60; ++i) eng.frame(0.02f);
    EXPECT_EQ(std::count(log.begin(), log.end(), "R:physics"), 0);
    EXPECT_EQ(std::count(log.begin(), log.end(), "R:frame"), 60);
    EXPECT_EQ(w.scaled, 0);
    EXPECT_EQ(w.invoked, 0);
    EXPECT_EQ(w.real, 1);
    EXPECT_EQ(w.eof, 1);
    Time::timeScale = 1;
    for (int i = 0; i < 30; ++i) eng.frame(0.02f);
    EXPECT_EQ(w.scaled, 1);
    EXPECT_EQ(w.invoked, 1);
}

TEST(Engine, DestroyedEntitysInvokesAndRoutinesNeverRun) {
    // The counters live outside the component, which is gone after the destroy.
    static int invoked, resumed;
    invoked = resumed = 0;
    struct Doomed : Component {
        void onStart() override {
            invoke([] { ++invoked; }, 0.5f);
            startRoutine(later());
        }
        Routine later() {
            co_await seconds(0.5f);
            ++resumed;
        }
    };
    Engine eng;
    Entity& e = eng.createEntity("A");
    auto& d = e.addComponent<Doomed>();
    eng.awaken(e);
    eng.frame(0.02f);
    EXPECT_EQ(d.routineCount(), 1u);
    EXPECT_TRUE(d.isInvoking());
    EntityRef ref = e.ref();
    eng.destroy(e);
    EXPECT_TRUE(ref.alive());  // until the end of the frame
    eng.frame(0.02f);
    EXPECT_FALSE(ref.alive());
    for (int i = 0; i < 60; ++i) eng.frame(0.02f);
    EXPECT_EQ(invoked, 0);
    EXPECT_EQ(resumed, 0);
}

TEST(Engine, AnEntityDestroyedInTheFrameItsCallOrRoutineIsDueRunsNeitherAgain) {
    // The destroy comes from another component's frame step in the very frame the call falls
    // due and the routine wakes, before the loop runs them: only the loop's own check stops them.
    static int invoked, resumed;
    invoked = resumed = 0;
    struct Doomed : Component {
        double due = 0;
        void onStart() override {
            invoke([] { ++invoked; }, 0.1f);
            due = Time::time + 0.1f;
            startRoutine(everyFrame());
        }
        Routine everyFrame() {
            while (true) {
                co_await nextFrame();
                ++resumed;
            }
        }
    };
    struct Killer : Component {
        Doomed* target = nullptr;
        EntityRef ref;
        int resumedBefore = -1;
        void onFrame() override {
            if (!ref.alive() || Time::time + 1e-9 < target->due) return;
            resumedBefore = resumed;
            Engine::get().destroy(target->entity());
        }
    };
    Engine eng;
    auto& doomed = eng.createEntity("Doomed").addComponent<Doomed>();
    auto& killer = eng.createEntity("Killer").addComponent<Killer>();
    killer.target = &doomed;
    killer.ref = doomed.entityRef();
    for (int i = 0; i < 30; ++i) eng.frame(0.02f);
    ASSERT_GE(killer.resumedBefore, 3) << "the routine ran every frame until then";
    EXPECT_FALSE(killer.ref.alive());
    EXPECT_EQ(invoked, 0) << "the call ran in the frame its entity was destroyed";
    EXPECT_EQ(resumed, killer.resumedBefore) << "the routine ran in the frame its entity was destroyed";
}

TEST(Engine, DestroyAfterDelayUsesScaledTime) {
    Engine eng;
    Entity& e = eng.createEntity("A");
    eng.awaken(e);
    EntityRef ref = e.ref();
    eng.destroy(e, 0.5f);
    for (int i = 0; i < 24; ++i) eng.frame(0.02f);  // 0.48 s
    EXPECT_TRUE(ref.alive());
    Time::timeScale = 0;
    for (int i = 0; i < 10; ++i) eng.frame(0.02f);
    EXPECT_TRUE(ref.alive());
    Time::timeScale = 1;
    eng.frame(0.02f);
    eng.frame(0.02f);
    EXPECT_FALSE(ref.alive());
}

TEST(Engine, HandlesOfDestroyedEntitiesReadDeadEvenWhenTheSlotIsReused) {
    Engine eng;
    Entity& a = eng.createEntity("A");
    EntityRef ra = a.ref();
    eng.destroyImmediate(a);
    Entity& b = eng.createEntity("B");
    EXPECT_EQ(b.ref().index, ra.index);
    EXPECT_FALSE(ra.alive());
    EXPECT_TRUE(b.ref().alive());
}

TEST(Engine, RoutineCanStopItselfAndStartOthers) {
    Engine eng;
    struct Self : Component {
        int steps = 0;
        Routine loop() {
            while (true) {
                ++steps;
                if (steps == 3) {
                    stopRoutines();
                    startRoutine(other());
                }
                co_await nextFrame();
            }
        }
        Routine other() {
            co_await nextFrame();
            steps += 100;
        }
        void onStart() override { startRoutine(loop()); }
    };
    Entity& e = eng.createEntity("A");
    auto& s = e.addComponent<Self>();
    for (int i = 0; i < 6; ++i) eng.frame(0.02f);
    EXPECT_EQ(s.steps, 103);
}

TEST(Engine, TransformWorldAndLocal) {
    Engine eng;
    Entity& p = eng.createEntity("P");
    p.transform.localPosition = {2, 0};
    p.transform.localRotation = 90;
    p.transform.localScale = {2, 2};
    Entity& c = eng.createEntity("C", &p);
    c.transform.localPosition = {1, 0};
    Vec2 w = c.transform.position();
    EXPECT_NEAR(w.x, 2, 1e-5);
    EXPECT_NEAR(w.y, 2, 1e-5);
    EXPECT_FLOAT_EQ(c.transform.rotation(), 90);
    c.transform.setPosition({0, 0});
    EXPECT_NEAR(c.transform.localPosition.x, 0, 1e-5);
    EXPECT_NEAR(c.transform.localPosition.y, 1, 1e-5);
    EXPECT_EQ(eng.findPath("P/C"), &c);
    EXPECT_EQ(c.path(), "P/C");
    c.tag = "Player";
    EXPECT_EQ(eng.findWithTag("Player"), &c);
    EXPECT_EQ(eng.find("C"), &c);
    p.setActive(false);
    EXPECT_EQ(eng.find("C"), nullptr);   // finds active ones only
    EXPECT_EQ(eng.findPath("P/C"), &c);  // paths reach inactive ones
}

// A draw between ticks places bodies `ahead` seconds of game time past the last tick, within
// their last two physics states; paused, game time stands, so every such draw is the same.
TEST(Engine, ADrawBetweenTicksIsPlacedAheadByGameTimeAndStandsStillWhenPaused) {
    struct Alphas : System {
        std::vector<float> seen;
        int shown = 0;
        void beforeDraw(float alpha) override { seen.push_back(alpha); }
        void endDisplayFrame() override { ++shown; }
    } alphas;
    Time::reset();
    Engine eng;
    eng.addSystem(&alphas);
    eng.frame(0.025f);  // one 0.02 s step, 0.005 s over
    struct Case {
        float timeScale, ahead, alpha;
    };
    const Case cases[] = {
        {1, 0, 0.25f},       {1, 0.005f, 0.5f},  {1, 0.1f, 1},  // never past the newer state
        {0.5f, 0.01f, 0.5f}, {0, 0.005f, 0.25f}, {0, 0.1f, 0.25f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "scale " << c.timeScale << ", ahead " << c.ahead);
        Time::timeScale = c.timeScale;
        alphas.seen.clear();
        alphas.shown = 0;
        eng.drawOnly(c.ahead);
        ASSERT_EQ(alphas.seen.size(), 1u);
        EXPECT_NEAR(alphas.seen[0], c.alpha, 1e-4f);
        EXPECT_EQ(alphas.shown, 1) << "a shown frame, for the pacing";
    }
    // Without fixed steps there is nothing to place between: drawn as it stands.
    Time::timeScale = 1;
    Time::fixedDeltaTime = 0;
    alphas.seen.clear();
    eng.drawOnly(0.005f);
    ASSERT_EQ(alphas.seen.size(), 1u);
    EXPECT_EQ(alphas.seen[0], 1);
    eng.removeSystem(&alphas);
    Time::reset();
}

// Set before the component exists: its hooks run inside addComponent.
Strings* g_hooks = nullptr;
struct LateAdded : Component {
    void onCreate() override { g_hooks->push_back("create"); }
    void onDestroy() override { g_hooks->push_back("destroy"); }
};

TEST(Engine, AComponentAddedToALiveEntityIsCreatedOnceAndDestroyedWithIt) {
    Strings log;
    g_hooks = &log;
    Engine eng;
    Entity& e = eng.createEntity("A");
    eng.awaken(e);
    eng.frame(0.02f);
    e.addComponent<LateAdded>();
    EXPECT_EQ(log, Strings({"create"}));
    e.setActive(false);
    e.setActive(true);
    EXPECT_EQ(log, Strings({"create"}));
    eng.destroyImmediate(e);
    EXPECT_EQ(log, Strings({"create", "destroy"}));
    g_hooks = nullptr;
}

}  // namespace
}  // namespace pz::test
