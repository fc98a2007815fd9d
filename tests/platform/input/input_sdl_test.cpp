// SDL's events reach Input: pushed into SDL's queue with the dummy video driver, as a window
// would deliver them.
#include <SDL.h>

#include "input_fixture.h"
#include "platform/engine/app.h"

namespace pz::test {
namespace {

class Sdl : public InputTest {
  protected:
    void SetUp() override {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        InputTest::SetUp();
        Input::setScreenSize(1000, 500);
        Input::onWindowResized.clear();
    }
    void TearDown() override {
        InputTest::TearDown();
        Input::onWindowResized.clear();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    static void key(Uint32 type, SDL_Keycode k) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = k;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        SDL_PushEvent(&e);
    }
    static void finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        SDL_PushEvent(&e);
    }
    static void mouse(Uint32 type, Sint32 x, Sint32 y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.which = which;
        e.button.x = x;
        e.button.y = y;
        SDL_PushEvent(&e);
    }
};

TEST_F(Sdl, KeysByTheGamesNames) {
    key(SDL_KEYDOWN, SDLK_LCTRL);
    key(SDL_KEYDOWN, SDLK_d);
    key(SDL_KEYDOWN, SDLK_AC_BACK);
    frame();
    EXPECT_TRUE(Input::getKeyDown("left ctrl"));
    EXPECT_EQ(Input::getAxisRaw("Horizontal"), 1);
    EXPECT_TRUE(Input::backPressed()) << "the phone's back button";
    key(SDL_KEYUP, SDLK_LCTRL);
    frame();
    EXPECT_TRUE(Input::getKeyUp("left ctrl"));
    EXPECT_TRUE(Input::getKey("d"));
}

TEST_F(Sdl, EveryFingerIsAPointerAndTheFirstIsThePrimaryInWindowPixels) {
    auto held = [] {
        std::vector<std::pair<SDL_FingerID, bool>> out;  // id, primary
        for (const Input::Pointer& p : Input::pointers())
            if (p.held) out.push_back({p.id, p.primary});
        return out;
    };
    using Held = std::vector<std::pair<SDL_FingerID, bool>>;
    finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f);
    finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f);
    mouse(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_TOUCH_MOUSEID);  // SDL's mouse copy of the touch
    frame();
    EXPECT_TRUE(Input::tapThisFrame());
    EXPECT_EQ(Input::pointerPosition(), Vec2(500, 125));
    EXPECT_EQ(held(), (Held{{7, true}, {8, false}}));
    ASSERT_EQ(Input::pointers().size(), 2u);
    EXPECT_EQ(Input::pointers()[1].position, Vec2(900, 450));
    EXPECT_TRUE(Input::pointers()[1].down && Input::pointers()[1].finger);

    finger(SDL_FINGERMOTION, 8, 0.1f, 0.1f);
    finger(SDL_FINGERUP, 7, 0.5f, 0.3f);
    frame();
    EXPECT_TRUE(Input::getMouseButtonUp(0));
    EXPECT_EQ(Input::pointerPosition(), Vec2(500, 150)) << "the second finger does not move the primary";
    EXPECT_EQ(held(), (Held{{8, false}}));
    EXPECT_EQ(Input::pointers().size(), 2u) << "a finger let go stays listed for its frame";

    finger(SDL_FINGERDOWN, 9, 0.2f, 0.2f);  // button 0 is free again: this one is the primary
    frame();
    EXPECT_TRUE(Input::getMouseButtonDown(0));
    EXPECT_EQ(Input::pointerPosition(), Vec2(200, 100));
    EXPECT_EQ(held(), (Held{{8, false}, {9, true}}));

    finger(SDL_FINGERUP, 8, 0.1f, 0.1f);
    finger(SDL_FINGERUP, 9, 0.2f, 0.2f);
    frame();
    frame();
    EXPECT_TRUE(Input::pointers().empty());
    mouse(SDL_MOUSEBUTTONDOWN, 30, 40);
    frame();
    EXPECT_TRUE(Input::getMouseButtonDown(0));
    EXPECT_EQ(Input::pointerPosition(), Vec2(30, 40));
    ASSERT_EQ(Input::pointers().size(), 1u);
    EXPECT_FALSE(Input::pointers()[0].finger);
    EXPECT_TRUE(Input::pointers()[0].primary);
}

TEST_F(Sdl, TextFocusQuitAndResize) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    SDL_strlcpy(e.text.text, "ğü", sizeof e.text.text);
    SDL_PushEvent(&e);
    std::vector<std::pair<int, int>> sizes;
    Input::onWindowResized.push_back([&](int w, int h) { sizes.push_back({w, h}); });
    SDL_Event r{};
    r.type = SDL_WINDOWEVENT;
    r.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    r.window.data1 = 800;
    r.window.data2 = 450;
    SDL_PushEvent(&r);
    SDL_Event f{};
    f.type = SDL_WINDOWEVENT;
    f.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_PushEvent(&f);
    frame();
    EXPECT_EQ(Input::textThisFrame(), "ğü");
    EXPECT_EQ(sizes, (std::vector<std::pair<int, int>>{{800, 450}}));
    EXPECT_EQ(Input::screenSize(), Vec2(800, 450));
    EXPECT_FALSE(App::focused);
    SDL_Event q{};
    q.type = SDL_QUIT;
    SDL_PushEvent(&q);
    frame();
    EXPECT_TRUE(App::quitRequested);
}

}  // namespace
}  // namespace pz::test
