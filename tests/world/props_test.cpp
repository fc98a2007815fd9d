// The exit door, tutorial signs, the information zone and the chest.
#include <gtest/gtest.h>

#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/world_text.h"
#include "tests/world/world_fixture.h"
#include "world/level_props.h"

using namespace worldtest;

namespace {

pz::test::HarnessOptions emptyScenes() {
    pz::test::HarnessOptions o;
    o.assetsDir = PZ_TEST_DIR "/data/assets";
    return o;
}

class DoorTest : public WorldTest {
  protected:
    DoorTest() : WorldTest(emptyScenes()) {}
    void touchDoor() {
        pz::Entity& d = entity("Kapi", {0, 0});
        box(d, {1, 2}, true);
        d.addComponent<KapiLevelGecis>();
        engine().awaken(d);
        hero({0, 0}, 0);
        h.frames(3);
    }
};

TEST_F(DoorTest, DoorLoadsTheNextBuildNumberAndTheMenuPastTheEnd) {
    struct Case {
        const char* from;
        const char* to;
    } cases[] = {
        {"4", "5"},
        {"GEZI", "AnaMenu"},
        {"ReklamYedekTest", "Antrenman"},
        {"Antrenman", "AnaMenu"},  // the last scene of the build list
        {"Oda", "AnaMenu"},        // a scene not in the list
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        h.loadScene(c.from);
        ASSERT_EQ(h.rt().scenes.activeName(), c.from);
        touchDoor();
        EXPECT_EQ(h.rt().scenes.activeName(), c.to);
    }
}

TEST_F(DoorTest, OnlyTheHeroOpensTheDoor) {
    h.loadScene("4");
    pz::Entity& d = entity("Kapi", {0, 0});
    box(d, {1, 2}, true);
    d.addComponent<KapiLevelGecis>();
    engine().awaken(d);
    pz::Entity& crate = entity("Crate", {0, 0});
    body(crate, pz::BodyType::Dynamic, 0);
    box(crate, {0.5f, 0.5f});
    engine().awaken(crate);
    h.frames(3);
    EXPECT_EQ(h.rt().scenes.activeName(), "4");
}

TEST(BuildList, TheWorldsExitLeadsToTheMainMenu) {
    pz::test::Harness h;
    auto& s = h.rt().scenes;
    ASSERT_GE(s.buildIndexOf("GEZI"), 0);
    EXPECT_EQ(s.buildIndexOf("AnaMenu"), s.buildIndexOf("GEZI") + 1);
    // The tests' own copy of the list agrees with the shipped one.
    pz::test::Harness t(emptyScenes());
    EXPECT_EQ(t.rt().scenes.buildList(), s.buildList());
}

class PropTest : public WorldTest {};

TEST_F(PropTest, SignShowsItsMessageOnlyWhileTheHeroStandsAtIt) {
    pz::Entity& s = entity("Sign", {0, 0});
    box(s, {1, 1}, true);
    pz::Entity& label = entity("Label", {0, 1}, &s);
    auto& wt = label.addComponent<pz::WorldText>();
    wt.text = "placeholder";
    auto& tg = s.addComponent<TutorialGosterim>();
    tg.myText = &wt;
    tg.AllahYaziText = "Zıplamak için Boşluk";
    engine().awaken(s);
    h.frames(1);
    EXPECT_EQ(wt.text, "");

    pz::Entity& hr = hero({-3, 0}, 0);
    box(hr, {0.3f, 0.3f}).offset = {0, -0.3f};  // a second collider: leaving with one is not leaving
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        rb(hr).moveTo({0, 0});
        h.frames(3);
        EXPECT_EQ(wt.text, "Zıplamak için Boşluk");
        rb(hr).moveTo({-3, 0});
        h.frames(3);
        EXPECT_EQ(wt.text, "");
    }
}

TEST_F(PropTest, InformationZoneShowsItsPanelWhileTheHeroIsInside) {
    pz::Entity& panel = entity("IslamSartPanel");
    panel.setActive(false);
    pz::Entity& z = entity("Zone", {0, 0});
    box(z, {2, 2}, true);
    z.addComponent<islamSart>().islamSartPanel = &panel;
    engine().awaken(z);
    pz::Entity& hr = hero({-4, 0}, 0);
    h.frames(2);
    EXPECT_FALSE(panel.activeSelf());
    rb(hr).moveTo({0, 0});
    h.frames(3);
    EXPECT_TRUE(panel.activeSelf());
    rb(hr).moveTo({4, 0});
    h.frames(3);
    EXPECT_FALSE(panel.activeSelf());
}

TEST_F(PropTest, ChestPlaysItsFramesOnceAndHoldsTheLast) {
    pz::Sprite frames[4];
    pz::Entity& c = entity("Chest");
    auto& sr = c.addComponent<pz::SpriteRenderer>();
    auto& sm = c.addComponent<SandikMesaj>();
    for (auto& f : frames) sm.animasyonKareleri.push_back(&f);
    engine().awaken(c);
    std::vector<const pz::Sprite*> shown;
    for (int f = 0; f < 60; ++f) {
        h.frames(1);
        if (sr.sprite && (shown.empty() || shown.back() != sr.sprite)) shown.push_back(sr.sprite);
        if (f == 30) {
            EXPECT_EQ(sr.sprite, &frames[3]) << "all four shown within about 0.5 s";
        }
    }
    EXPECT_EQ(shown, (std::vector<const pz::Sprite*>{&frames[0], &frames[1], &frames[2], &frames[3]}));
    EXPECT_EQ(sr.sprite, &frames[3]);
}

}  // namespace
