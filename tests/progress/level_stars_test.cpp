// The level-end stars and dialog.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/text.h"
#include "progress/level_stars.h"
#include "tests/support/harness.h"

using namespace pz;
using pz::test::Harness;

namespace {

class LevelStarsTest : public ::testing::Test {
  protected:
    Harness h;
    Engine& eng() { return h.engine(); }
    std::vector<Entity*> gold;
    std::vector<Entity*> icons;

    StarsHandler& level(int coins) {
        for (int i = 0; i < coins; ++i) {
            gold.push_back(&eng().createEntity("Altin" + std::to_string(i)));
            gold.back()->tag = "Altin";
        }
        Entity& dialog = eng().createEntity("Dialog");
        auto& s = dialog.addComponent<StarsHandler>();
        for (int i = 0; i < 3; ++i) {
            icons.push_back(&eng().createEntity("Star" + std::to_string(i), &dialog));
            icons.back()->setActive(false);
            s.stars.push_back(icons.back());
        }
        return s;
    }
    void pickUp(int n) {
        for (int i = 0; i < n; ++i) eng().destroy(*gold[i]);
        h.frames(1);
    }
    int shownStars() const {
        int n = 0;
        for (Entity* e : icons) n += e->activeSelf();
        return n;
    }
};

TEST_F(LevelStarsTest, StarsByTheShareOfGoldPickedUp) {
    struct Case {
        int picked, stars;
    };
    // One level per case, each with 10 gold at its start.
    for (Case c : std::vector<Case>{{0, 0}, {3, 0}, {4, 1}, {6, 1}, {7, 3}, {10, 3}}) {
        SCOPED_TRACE(c.picked);
        for (Entity* e : eng().roots()) eng().destroyImmediate(*e);
        gold.clear();
        icons.clear();
        StarsHandler& s = level(10);
        h.frames(1);
        EXPECT_EQ(s.coinsCount, 10);
        pickUp(c.picked);
        s.starsAcheived();
        EXPECT_EQ(shownStars(), c.stars);
    }
}

TEST(StarsBands, EdgesOfTheBands) {
    struct Case {
        int coins, left, stars;
    };
    const std::vector<Case> cases = {
        {100, 68, 0}, {100, 67, 1}, {100, 35, 1}, {100, 34, 2},
        {100, 31, 2}, {100, 30, 3}, {100, 0, 3},  {3, 2, 1},  // 33.3 %
        {3, 0, 3},    {0, 0, 0},                              // no gold in the level: no share, no stars
        {5, 9, 0},                                            // more gold than at the start (spawned later)
    };
    for (Case c : cases) {
        SCOPED_TRACE(std::to_string(c.coins) + " " + std::to_string(c.left));
        EXPECT_EQ(StarsHandler::yildizAdedi(c.coins, c.left), c.stars);
    }
}

TEST_F(LevelStarsTest, StarsAreOnlyEverShown) {
    StarsHandler& s = level(10);
    h.frames(1);
    pickUp(10);
    s.starsAcheived();
    EXPECT_EQ(shownStars(), 3);
    s.coinsCount = 0;
    s.starsAcheived();
    EXPECT_EQ(shownStars(), 3);
}

TEST_F(LevelStarsTest, DialogShowsStarsAndLinesAndTheFirstHandlerIsTheInstance) {
    StarsHandler& s = level(10);
    Entity& dialogEntity = s.entity();
    auto& first = dialogEntity.addComponent<UIhandler>();
    Entity& panel = eng().createEntity("LevelDialog");
    panel.setActive(false);
    first.LevelDialog = &panel;
    first.LevelStatus = &eng().createEntity("Status", &panel).addComponent<Text>();
    first.scoreText = &eng().createEntity("Score", &panel).addComponent<Text>();
    auto& second = eng().createEntity("Other").addComponent<UIhandler>();
    h.frames(1);
    EXPECT_EQ(UIhandler::instance.get(), &first);
    (void)second;

    pickUp(5);
    UIhandler::instance->ShowLevelDialog("Bölüm Bitti", "12");
    EXPECT_TRUE(panel.activeSelf());
    EXPECT_EQ(first.LevelStatus->text, "Bölüm Bitti");
    EXPECT_EQ(first.scoreText->text, "12");
    EXPECT_EQ(shownStars(), 1);
}

TEST_F(LevelStarsTest, InstanceIsEmptyAgainOnceItsSceneIsGone) {
    auto& a = eng().createEntity("A").addComponent<UIhandler>();
    h.frames(1);
    EXPECT_EQ(UIhandler::instance.get(), &a);
    eng().destroyImmediate(a.entity());
    auto& b = eng().createEntity("B").addComponent<UIhandler>();
    h.frames(1);
    EXPECT_EQ(UIhandler::instance.get(), &b);
}

}  // namespace
