/*
 * Runs the sprite animator inside a real engine at 60 frames a second and checks which state and
 * sprite it shows. Most cases use one controller, parsed from the JSON text below, and one entity
 * with a SpriteRenderer and an Animator. A case sets parameters or triggers, steps some frames and
 * reads the result, since transitions are taken in the frame and not in the setters. The last two
 * tests need no engine: they check the messages for bad controller files and load every controller
 * in the assets folder.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/anim/animator.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/time.h"
#include "platform/render/sprite_renderer.h"

namespace pz::test {
namespace {

// Built so that each rule has a state that shows it. Idle and Run follow a flag, Hurt can be
// entered from Any and leaves only through its exit time, and Dash has no transition out. The
// checks on frame counts below depend on the rate of 10 fps for Run and Hurt.
const char* kHero = R"({"version": 1,
  "parameters": {"isRunning": "bool", "Hit": "trigger", "speed": "float"},
  "default": "Idle",
  "states": {
    "Idle": {"frames": ["sprites/hero/ninja_idle.png"], "fps": 8},
    "Run": {"frames": ["sprites/hero/ninja_run_0.png", "sprites/hero/ninja_run_1.png",
                       "sprites/hero/ninja_run_2.png"], "fps": 10},
    "Hurt": {"frames": ["sprites/hero/ninja_hurt.png", "sprites/hero/ninja_idle.png"], "fps": 10, "loop": false},
    "Dash": {"frames": ["sprites/hero/ninja_jump.png"]}},
  "transitions": [
    {"from": "Any", "to": "Hurt", "when": [{"trigger": "Hit"}]},
    {"from": "Idle", "to": "Run", "when": [{"param": "isRunning", "is": true}]},
    {"from": "Run", "to": "Idle", "when": [{"param": "isRunning", "is": false}]},
    {"from": "Run", "to": "Dash", "when": [{"param": "speed", "greater": 5}]},
    {"from": "Hurt", "to": "Idle", "exitTime": true}]})";

// The tests compare sprites by address, which works because Assets hands out the same object each
// time it is asked for the same path.
const Sprite* sprite(const char* rel) { return Assets::get<Sprite>(rel); }

struct AnimWorld : ::testing::Test {
    std::unique_ptr<Engine> engine;
    std::unique_ptr<AnimatorController> hero;
    Entity* e = nullptr;
    Animator* anim = nullptr;
    SpriteRenderer* sr = nullptr;

    // The loader has to be registered before a controller is fetched through Assets. The
    // controller is set before the entity is awakened, so the animator starts with its states in
    // place.
    void SetUp() override {
        Log::setQuiet(true);
        Log::clear();
        AnimatorController::registerLoader();
        engine = std::make_unique<Engine>();
        hero = AnimatorController::parse(kHero, "anim/test_hero.json");
        e = &engine->createEntity("Hero");
        sr = &e->addComponent<SpriteRenderer>();
        anim = &e->addComponent<Animator>();
        anim->controller = hero.get();
        engine->awaken(*e);
    }
    // Members are destroyed in reverse order, which would free hero before engine. Resetting the
    // engine here takes the animator down while the controller it points to still exists.
    void TearDown() override { engine.reset(); }
    // One frame is 1/60 s, so 6 frames make 0.1 s, the time of one sprite at 10 fps.
    void frames(int n = 1) {
        for (int i = 0; i < n; ++i) engine->frame(1.f / 60.f);
    }
};

TEST_F(AnimWorld, FlagsDriveTransitionsAndFramesShowOnTheSprite) {
    frames();
    EXPECT_EQ(anim->currentState(), "Idle");
    EXPECT_EQ(sr->sprite, sprite("sprites/hero/ninja_idle.png"));
    anim->SetBool("isRunning", true);
    EXPECT_TRUE(anim->GetBool("isRunning"));
    frames();
    EXPECT_EQ(anim->currentState(), "Run");
    EXPECT_EQ(sr->sprite, sprite("sprites/hero/ninja_run_0.png"));
    frames(6);  // 0.1 s at 10 fps: the next frame
    EXPECT_EQ(sr->sprite, sprite("sprites/hero/ninja_run_1.png"));
    // With the 6 frames before, this makes 18 frames or 0.3 s: three sprites of 0.1 s each, so Run
    // is back at its first.
    frames(12);  // loops back round
    EXPECT_EQ(sr->sprite, sprite("sprites/hero/ninja_run_0.png"));
    // isRunning stays true, so the way back to Idle is closed and only the condition on speed, 6
    // against a limit of 5, can fire.
    anim->SetFloat("speed", 6);
    frames();
    EXPECT_EQ(anim->currentState(), "Dash");
    anim->SetBool("isRunning", false);
    frames();
    EXPECT_EQ(anim->currentState(), "Dash") << "Dash has no way back";
}

TEST_F(AnimWorld, ATriggerFiresOnceAndExitTimeReturns) {
    frames();
    anim->SetTrigger("Hit");
    frames();
    EXPECT_EQ(anim->currentState(), "Hurt");
    EXPECT_EQ(sr->sprite, sprite("sprites/hero/ninja_hurt.png"));
    frames(6);
    EXPECT_EQ(anim->currentState(), "Hurt");  // 2 frames at 10 fps take 0.2 s
    // 14 frames since Hurt was seen to start make about 0.23 s, past the 0.2 s that the state
    // lasts, so the exit to Idle is due.
    frames(8);
    EXPECT_EQ(anim->currentState(), "Idle") << "the trigger was used up, so Hurt did not restart";

    anim->SetTrigger("Hit");
    // Both calls come before the next frame, so the trigger is gone before any transition looks at
    // it.
    anim->ResetTrigger("Hit");
    frames();
    EXPECT_EQ(anim->currentState(), "Idle");

    // A trigger while in the state restarts it.
    anim->SetTrigger("Hit");
    // Gives Hurt a few frames of running time, so that a restart shows as a drop in stateTime. The
    // state's name alone could not tell, as it is Hurt before and after.
    frames(3);
    float t = anim->stateTime();
    anim->SetTrigger("Hit");
    frames();
    EXPECT_LT(anim->stateTime(), t);
}

TEST_F(AnimWorld, PlayJumpsAndUnknownNamesLogOnce) {
    frames();
    // Play changes state and sprite at once; no frame is run before the checks.
    anim->Play("Hurt");
    EXPECT_EQ(anim->currentState(), "Hurt");
    EXPECT_EQ(sr->sprite, sprite("sprites/hero/ninja_hurt.png"));
    // Each wrong name is used twice, but must leave only one line in the log. A wrong name also
    // leaves the current state as it was.
    anim->Play("Nope");
    anim->Play("Nope");
    anim->SetBool("isSwimming", true);
    anim->SetBool("isSwimming", true);
    EXPECT_EQ(anim->currentState(), "Hurt");
    int state = 0, param = 0;
    for (auto& l : Log::lines()) {
        state += l.find("no state \"Nope\"") != std::string::npos;
        param += l.find("no parameter \"isSwimming\"") != std::string::npos;
    }
    EXPECT_EQ(state, 1);
    EXPECT_EQ(param, 1);
}

TEST_F(AnimWorld, ADisabledAnimatorIsFrozenAndAPausedGameToo) {
    anim->SetBool("isRunning", true);
    frames(2);
    anim->setEnabled(false);
    const Sprite* shown = sr->sprite;
    frames(20);
    EXPECT_EQ(sr->sprite, shown);
    anim->setEnabled(true);
    // The time scale is global, so it is set back to 1 at the end; otherwise the tests that follow
    // would run frozen.
    Time::timeScale = 0;
    float t = anim->stateTime();
    frames(20);
    EXPECT_EQ(anim->stateTime(), t);
    Time::timeScale = 1;
}

TEST_F(AnimWorld, SwappingTheControllerStartsItsDefaultState) {
    anim->SetBool("isRunning", true);
    frames(2);
    const AnimatorController* can = Assets::get<AnimatorController>("anim/fly_can.json");
    // The swap shows the new default state and its first sprite at once, without a frame between.
    anim->setController(can);
    EXPECT_EQ(anim->currentState(), "Fly");
    EXPECT_EQ(sr->sprite, sprite("sprites/hero/can_fly_0.png"));
    frames(6);
    EXPECT_EQ(sr->sprite, sprite("sprites/hero/can_fly_1.png"));
    // isRunning was true when hero was swapped out. Coming back to it must not bring that value
    // along, or the next frame would go straight to Run.
    anim->setController(hero.get());
    EXPECT_EQ(anim->currentState(), "Idle");
    EXPECT_FALSE(anim->GetBool("isRunning")) << "parameters start afresh";
}

TEST(AnimatorControllerFile, BadFilesNameTheFileAndTheField) {
    AnimatorController::registerLoader();
    // The second text is a piece that the error message must contain, mostly the path of the bad
    // field, such as transitions[0].to. Each case has a single mistake, so the message can only be
    // about that one.
    struct Case {
        const char* text;
        const char* field;
    } cases[] = {
        {R"({"version": 1, "states": {"A": {}}})", "default"},
        {R"({"version": 1, "default": "B", "states": {"A": {}}})", "no state \"B\""},
        {R"({"version": 1, "default": "A", "states": {"A": {"fps": 0}}})", "states.A.fps"},
        {R"({"version": 1, "default": "A", "states": {"A": {"frames": ["sprites/hero/ghost.png"]}}})",
         "states.A.frames[0]: sprites/hero/ghost.png"},
        {R"({"version": 1, "default": "A", "states": {"A": {}},
             "transitions": [{"from": "A", "to": "Z"}]})",
         "transitions[0].to"},
        {R"({"version": 1, "default": "A", "states": {"A": {}},
             "transitions": [{"from": "Any", "to": "A", "when": [{"param": "x", "is": true}]}]})",
         "transitions[0].when[0].param"},
        {R"({"version": 1, "parameters": {"x": "colour"}, "default": "A", "states": {"A": {}}})", "parameters.x"},
        {R"({"version": 1, "default": "A", "states": {"A": {"loops": true}}})", "states.A.loops"},
        {R"({"version": 2, "default": "A", "states": {"A": {}}})", "version"},
        {R"({"version": 1, "default": "A", "states": )", "not valid JSON"},
    };
    for (const Case& c : cases) {
        try {
            AnimatorController::parse(c.text, "anim/bad.json");
            // Reached only when parse did not throw, which means that a bad text was accepted.
            ADD_FAILURE() << "loaded: " << c.text;
        } catch (const std::runtime_error& e) {
            std::string m = e.what();
            // rfind with position 0 matches only at the very start, so the message has to begin
            // with the file's name.
            EXPECT_EQ(m.rfind("anim/bad.json: ", 0), 0u) << m;
            EXPECT_NE(m.find(c.field), std::string::npos) << m;
        }
    }
    try {
        Assets::get<AnimatorController>("anim/missing_controller.json");
        ADD_FAILURE() << "a missing file loaded";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("anim/missing_controller.json"), std::string::npos);
    }
}

TEST(AnimatorControllerFile, EveryShippedControllerLoads) {
    AnimatorController::registerLoader();
    int n = 0;
    for (auto& f : std::filesystem::directory_iterator(Assets::fullPath("anim"))) {
        if (f.path().extension() != ".json") continue;
        // The asset key is the path relative to the assets root, not the full path that the
        // iterator gives.
        std::string rel = "anim/" + f.path().filename().string();
        EXPECT_NO_THROW(Assets::get<AnimatorController>(rel)) << rel;
        ++n;
    }
    // Guards against a wrong or empty folder, where the loop would check nothing and the test
    // would still pass.
    EXPECT_GE(n, 8);
}

}  // namespace
}  // namespace pz::test
