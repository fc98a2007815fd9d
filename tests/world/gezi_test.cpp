// The world's pieces in the shipped free-roam level: its fruit counter and its exit.
#include <gtest/gtest.h>

#include <fstream>

#include "core/save_keys.h"
#include "language/language.h"
#include "platform/input/input.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/render/world_text.h"
#include "platform/ui/text.h"
#include "tests/support/harness.h"
#include "world/collectibles.h"
#include "world/level_props.h"

namespace {

TEST(Gezi, CountsItsFruitsOnScreenAndItsDoorLeadsToTheMainMenu) {
    pz::test::HarnessOptions o;
    o.scene = "GEZI";
    pz::test::Harness h(o);
    h.frames(2);
    auto& fm = h.get<FruitManager>("Map/Dunya/MeyveSayaci");
    EXPECT_GT(fm.totalFruitsInLevel, 0);
    std::string total = std::to_string(fm.totalFruitsInLevel);
    EXPECT_EQ(h.get<pz::Text>("Map/Dunya/MeyveSayaci/Canvas/Kalan").text, total);
    EXPECT_EQ(h.get<pz::Text>("Map/Dunya/MeyveSayaci/Canvas/Toplam").text, total);

    // The hero steps into the exit door.
    pz::Vec2 door = h.at("Map/Dunya/CikisKapisi").transform.position();
    h.get<pz::Rigidbody2D>("Ninja").moveTo(door);
    for (int f = 0; f < 30 && h.rt().scenes.activeName() == "GEZI"; ++f) h.frames(1);
    EXPECT_EQ(h.rt().scenes.activeName(), "AnaMenu");
}

/// Holds keys from the next frame on, after the input poll.
struct Keys : pz::System {
    std::vector<std::pair<std::string, bool>> queued;
    void beginFrame() override {
        for (auto& [k, down] : queued) down ? pz::Input::pressKey(k) : pz::Input::releaseKey(k);
        queued.clear();
    }
};

TEST(Gezi, TheTrampolineThrowsTheHeroOntoTheLedgeWithTheMelon) {
    pz::test::HarnessOptions o;
    o.scene = "GEZI";
    pz::test::Harness h(o);
    Keys keys;
    h.engine().addSystem(&keys);
    h.frames(2);
    int before = keys::FruitToplam.get();
    auto& kalan = h.get<pz::Text>("Map/Dunya/MeyveSayaci/Canvas/Kalan");
    int all = std::stoi(kalan.text);
    pz::Vec2 ledge = h.at("Map/Dunya/TekYon1").transform.position();
    pz::EntityRef melon = h.at("Map/Meyveler/Karpuz_platform").ref();

    // Walk right from beside the trampoline's sign into the trampoline, then along the ledge.
    h.get<pz::Rigidbody2D>("Ninja").moveTo({53.6f, 3.5f});
    keys.queued.push_back({"right", true});
    bool onLedge = false;
    for (int f = 0; f < 60 * 6 && melon.alive(); ++f) {
        h.frames(1);
        pz::Vec2 p = h.at("Ninja").transform.position();
        if (std::abs(p.x - ledge.x) < 1 && p.y > ledge.y && h.get<pz::Rigidbody2D>("Ninja").velocity().y == 0)
            onLedge = true;
    }
    keys.queued.push_back({"right", false});
    h.frames(2);
    EXPECT_TRUE(onLedge) << "landed on the one-way ledge";
    EXPECT_FALSE(melon.alive());
    EXPECT_EQ(keys::FruitToplam.get(), before + 10);
    EXPECT_EQ(kalan.text, std::to_string(all - 1));
    h.engine().removeSystem(&keys);
    pz::Input::reset();
}

// Each sign shows its row of the level's text table, and in English once the player picks it.
TEST(Gezi, SignsShowTheirTextTableRowInTheChosenLanguage) {
    pz::test::HarnessOptions o;
    o.scene = "GEZI";
    pz::test::Harness h(o);
    h.frames(2);
    std::ifstream in(std::string(PZ_ASSETS_DIR) + "/text/GEZI.json");
    pz::json rows = pz::json::parse(in)["texts"];
    std::vector<TutorialGosterim*> signs = h.engine().findAll<TutorialGosterim>();
    ASSERT_GE(signs.size(), 5u);
    for (TutorialGosterim* s : signs) {
        SCOPED_TRACE(s->entity().name);
        ASSERT_EQ(s->textKey.rfind("GEZI.", 0), 0u) << "names its row";
        EXPECT_EQ(s->AllahYaziText, rows[s->textKey.substr(5)]["tr"].get<std::string>());
    }
    TutorialGosterim& first = *signs.front();
    std::string key = first.textKey.substr(5);
    auto& lang = h.get<Language>("Canvas");
    lang.DilDegistir("Ingilizcesi");
    EXPECT_EQ(first.AllahYaziText, rows[key]["en"].get<std::string>());
    h.get<pz::Rigidbody2D>("Ninja").moveTo(first.transform().position() + pz::Vec2{0, 0.3f});
    h.frames(3);
    EXPECT_EQ(first.myText->text, rows[key]["en"].get<std::string>()) << "shown in English";
    lang.DilDegistir("Turkcesi");
    EXPECT_EQ(first.myText->text, rows[key]["tr"].get<std::string>()) << "and back while it shows";
}

// The key help line is up as the level starts, goes and comes back with H, and is gone for good
// after the first minute.
TEST(Gezi, TheKeyHelpLineGoesAfterTheFirstMinuteOrWithH) {
    pz::test::HarnessOptions o;
    o.scene = "GEZI";
    pz::test::Harness h(o);
    Keys keys;
    h.engine().addSystem(&keys);
    h.frames(2);
    pz::Entity& help = h.at("Canvas/Hud/Yardim");
    EXPECT_TRUE(help.activeInHierarchy());
    for (bool shown : {false, true}) {
        keys.queued = {{"h", true}};
        h.frames(1);
        keys.queued = {{"h", false}};
        h.frames(1);
        EXPECT_EQ(help.activeInHierarchy(), shown);
    }
    h.seconds(58);
    EXPECT_TRUE(help.activeInHierarchy());
    h.seconds(2);
    EXPECT_FALSE(help.activeInHierarchy());
    h.engine().removeSystem(&keys);
    pz::Input::reset();
}

}  // namespace

namespace {

// On a touch screen the help line and the signs that name keys name the on-screen controls,
// in the chosen language; with keys they stay as they were.
TEST(Gezi, OnATouchScreenTheHelpAndTheSignsNameTouches) {
    std::ifstream in(std::string(PZ_ASSETS_DIR) + "/text/GEZI.json");
    pz::json rows = pz::json::parse(in)["texts"];
    for (bool touch : {false, true}) {
        SCOPED_TRACE(touch ? "touch" : "keys");
        pz::test::HarnessOptions o;
        o.scene = "GEZI";
        pz::test::Harness h(o);
        pz::Input::setTouchSeen(touch);
        h.get<Language>("Canvas").DilDegistir("Ingilizcesi");
        h.frames(2);
        const std::string help = h.at("Canvas/Hud/Yardim/Metin").getComponent<pz::Text>()->text;
        EXPECT_EQ(help, rows[touch ? "yardim_touch" : "yardim"]["en"].get<std::string>());
        int signs = 0;
        for (TutorialGosterim* s : h.engine().findAll<TutorialGosterim>()) {
            const std::string key = s->textKey.substr(5);
            if (!rows.contains(key + "_touch")) continue;
            ++signs;
            h.get<pz::Rigidbody2D>("Ninja").moveTo(s->transform().position() + pz::Vec2{0, 0.3f});
            h.frames(3);
            EXPECT_EQ(s->myText->text, rows[touch ? key + "_touch" : key]["en"].get<std::string>()) << key;
        }
        EXPECT_GE(signs, 4) << "the signs that name keys";
        pz::Input::setTouchSeen(false);
    }
}

}  // namespace
