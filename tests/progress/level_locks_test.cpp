// Locks and stars of the level-select screens, on screens built in code over a real store.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/save_keys.h"
#include "platform/engine/app.h"
#include "platform/engine/time.h"
#include "platform/store/prefs.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "progress/level_locks.h"
#include "progress/level_select.h"
#include "progress/menu_tiklama.h"
#include "tests/support/harness.h"

using namespace pz;
using pz::test::Harness;

namespace {

class LevelLocksTest : public ::testing::Test {
  protected:
    Harness h;
    Engine& eng() { return h.engine(); }

    struct LevelButton {
        Button* button;
        Entity* stars[3];
    };
    /// A level button as the scene has it: locked, its three star icons showing (the scene's
    /// own look), BolumMantik reading its name.
    LevelButton bolumButonu(const std::string& name, Entity* parent) {
        Entity& e = eng().createEntity(name, parent);
        LevelButton b{&e.addComponent<Button>(), {}};
        b.button->interactable = false;
        auto& m = e.addComponent<BolumMantik>();
        for (int i = 0; i < 3; ++i) b.stars[i] = &eng().createEntity("y" + std::to_string(i + 1), &e);
        m.y1 = b.stars[0];
        m.y2 = b.stars[1];
        m.y3 = b.stars[2];
        return b;
    }
    static std::vector<bool> shown(const LevelButton& b) {
        return {b.stars[0]->activeSelf(), b.stars[1]->activeSelf(), b.stars[2]->activeSelf()};
    }
};

TEST_F(LevelLocksTest, FreshStoreOpensOnlyLevelOneWithNoStars) {
    Entity& list = eng().createEntity("Levels");
    std::vector<LevelButton> bs;
    for (int n = 1; n <= 21; ++n) bs.push_back(bolumButonu(std::to_string(n), &list));
    h.frames(1);
    for (int n = 1; n <= 21; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(bs[n - 1].button->interactable, n == 1);
        EXPECT_EQ(shown(bs[n - 1]), (std::vector<bool>{false, false, false}));
    }
}

TEST_F(LevelLocksTest, ProgressValueSetsLockAndStars) {
    struct Case {
        int value;
        bool open;
        std::vector<bool> stars;
    };
    // Button "5" starts locked with all three icons showing (the scene's look).
    const std::vector<Case> cases = {
        {0, false, {false, false, false}}, {1, true, {false, false, false}},
        {2, true, {true, false, false}},   {3, true, {true, true, false}},
        {4, true, {true, true, true}},     {7, false, {true, true, true}},  // out of range: the scene's state stays
        {-1, false, {true, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        Prefs::setInt("5", c.value);
        LevelButton b = bolumButonu("5", nullptr);
        h.frames(1);
        EXPECT_EQ(b.button->interactable, c.open);
        EXPECT_EQ(shown(b), c.stars);
        eng().destroyImmediate(b.button->entity());
    }
}

// ---- LevelKilitSistemi ----

class LevelListTest : public LevelLocksTest {
  protected:
    std::vector<Button*> buttons;
    std::vector<std::vector<Image*>> stars;
    LevelKilitSistemi* list = nullptr;

    /// `count` buttons, each with a label child and a star row of `perRow` grey stars.
    void buildList(int count, int perRow = 3) {
        Entity& root = eng().createEntity("Levels");
        list = &root.addComponent<LevelKilitSistemi>();
        for (int i = 0; i < count; ++i) {
            Entity& b = eng().createEntity(std::to_string(i + 1), &root);
            buttons.push_back(&b.addComponent<Button>());
            buttons.back()->interactable = false;
            eng().createEntity("Label", &b);
            Entity& row = eng().createEntity("Stars", &b);
            stars.emplace_back();
            for (int k = 0; k < perRow; ++k) {
                Image& img = eng().createEntity("Star" + std::to_string(k), &row).addComponent<Image>();
                img.color = kGrey;
                stars.back().push_back(&img);
            }
            list->leveller.push_back(Ref<Button>(buttons.back()));
        }
    }
    int coloured(int button) const {
        int n = 0;
        for (Image* s : stars[button]) n += s->color == kWhite;
        return n;
    }
    static constexpr Color kGrey{0.3f, 0.3f, 0.3f, 1};
    static constexpr Color kWhite{1, 1, 1, 1};
};

TEST_F(LevelListTest, FreshStoreWritesDefaultsAndOpensTheFirstButton) {
    buildList(21);
    h.frames(1);
    EXPECT_EQ(Prefs::getInt("level"), 1);
    EXPECT_EQ(Prefs::getInt("seviyeSayisi"), 21);
    std::string zeros;
    for (int i = 0; i < 21; ++i) zeros += "0,";
    EXPECT_EQ(Prefs::getString("yildizlar"), zeros);
    EXPECT_EQ(list->yildizSayisi_S, zeros);
    EXPECT_EQ(list->yeniYildizlar.size(), 22u);  // the trailing comma leaves an empty piece
    for (int i = 0; i < 21; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(buttons[i]->interactable, i == 0);
        EXPECT_EQ(coloured(i), 0);
    }
}

TEST_F(LevelListTest, StoredCountsAndStarsAreShownWithoutOverrunningTheList) {
    // More unlocked levels than buttons, a star count past the row, a bad piece, and a string
    // shorter than the list: each of them opens or colours only what is there.
    Prefs::setInt("level", 9);
    Prefs::setInt("seviyeSayisi", 40);
    Prefs::setString("yildizlar", "3,1,7,x,2");
    buildList(6);
    h.frames(1);
    EXPECT_EQ(Prefs::getInt("seviyeSayisi"), 40);  // only written when absent
    EXPECT_EQ(Prefs::getString("yildizlar"), "3,1,7,x,2");
    for (Button* b : buttons) EXPECT_TRUE(b->interactable);
    std::vector<int> got;
    for (int i = 0; i < 6; ++i) got.push_back(coloured(i));
    EXPECT_EQ(got, (std::vector<int>{3, 1, 3, 0, 2, 0}));
}

TEST(LevelListOps, LevelAcLoadsByBuildNumberAndRemembersTheName) {
    pz::test::HarnessOptions o;
    o.assetsDir = std::string(PZ_TEST_DIR) + "/data/assets";  // levels "7" and "8" only
    Harness h(o);
    auto& list = h.engine().createEntity("Levels").addComponent<LevelKilitSistemi>();
    h.frames(1);
    EXPECT_EQ(list.levelAdi(7), "7");
    EXPECT_EQ(list.levelAdi(23), "AnaMenu");
    EXPECT_EQ(list.levelAdi(99), "");
    list.levelAc(5);  // no scene file "5": logged, nothing remembered
    EXPECT_TRUE(h.logged("scene \"5\" is not built yet"));
    EXPECT_FALSE(Prefs::hasKey("suankiSecilenLevel"));
    list.levelAc(99);
    EXPECT_TRUE(h.logged("levelAc: no scene at build number 99"));
    list.QuitGame();
    EXPECT_TRUE(App::quitRequested);
    list.levelAc(7);
    EXPECT_EQ(Prefs::getString("suankiSecilenLevel"), "7");
    h.frames(1);
    EXPECT_EQ(h.rt().scenes.activeName(), "7");
}

// ---- BolumSistemi ----

TEST_F(LevelLocksTest, BolumSistemiOpensUpToOnePastTheHighestFinished) {
    Prefs::setInt("Bolum", 4);
    Entity& root = eng().createEntity("Screen");
    auto& sys = root.addComponent<BolumSistemi>();
    std::vector<Button*> bs;
    for (const char* name : {"1", "2", "3", "4", "5", "6", "7", "21", "GEZI"}) {
        bs.push_back(&eng().createEntity(name, &root).addComponent<Button>());
        sys.buttonlar.push_back(Ref<Button>(bs.back()));
    }
    h.frames(1);
    std::vector<bool> open;
    for (Button* b : bs) open.push_back(b->interactable);
    // A button not named by a number has no level behind it and stays locked.
    EXPECT_EQ(open, (std::vector<bool>{true, true, true, true, true, false, false, false, false}));
}

// ---- anaMenuKontrol ----

TEST_F(LevelLocksTest, AnaMenuKontrolHidesTheGridThenShowsItWithLocks) {
    Prefs::setInt("kacincilevel", 3);
    Time::timeScale = 0;
    Entity& menu = eng().createEntity("Menu");
    auto& k = menu.addComponent<anaMenuKontrol>();
    Entity& lv = eng().createEntity("leveller");
    Entity& kl = eng().createEntity("kilitler");
    std::vector<Button*> bs;
    std::vector<Entity*> locks;
    for (int i = 0; i < 5; ++i) {
        bs.push_back(&eng().createEntity(std::to_string(i + 1), &lv).addComponent<Button>());
        bs.back()->interactable = false;
        locks.push_back(&eng().createEntity("Kilit" + std::to_string(i + 1), &kl));
    }
    h.frames(1);
    EXPECT_EQ(Time::timeScale, 1);
    EXPECT_EQ(k.leveller.get(), &lv);
    EXPECT_EQ(k.kilitler.get(), &kl);
    for (int i = 0; i < 5; ++i) {
        EXPECT_FALSE(bs[i]->entity().activeSelf());
        EXPECT_FALSE(locks[i]->activeSelf());
        EXPECT_EQ(bs[i]->interactable, i < 3);
    }
    k.butonSec(2);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(bs[i]->entity().activeSelf());
        EXPECT_EQ(locks[i]->activeSelf(), i >= 3);
    }
    k.butonSec(7);  // nothing
    EXPECT_FALSE(App::quitRequested);
    k.butonSec(3);
    EXPECT_TRUE(App::quitRequested);
}

}  // namespace
