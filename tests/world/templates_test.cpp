// The world's templates build on their own, and spawn from a Tiled map with their properties.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/anim/animator.h"
#include "platform/scene/loader.h"
#include "platform/tilemap/map_builder.h"
#include "platform/ui/text.h"
#include "tests/world/world_fixture.h"
#include "world/collectibles.h"
#include "world/level_props.h"
#include "world/patrol_enemies.h"

using namespace worldtest;

namespace {

class TemplateTest : public WorldTest {};

TEST_F(TemplateTest, EveryWorldTemplateBuildsAndRuns) {
    const char* names[] = {"AIBasic",      "DusmanHavaKontrol", "DusmanKursun",     "PlantEnemy",
                           "BulletPlant",  "JumpDamage",        "JumpDamageKursun", "BoxEnemy",
                           "BoxOpen",      "BoxSoru",           "BoxSoruAltin",     "BoxKirma",
                           "Fruit2",       "Fruit2Kiraz",       "Fruit2Karpuz",     "FruitCollected",
                           "FruitManager", "CoinScript",        "CoinManager",      "PlatformMove",
                           "Platform",     "Trampoline",        "KapiLevelGecis",   "TutorialGosterim",
                           "islamSart",    "SandikMesaj",       "BGAlex",           "KameraCinamShake"};
    for (const char* n : names) {
        SCOPED_TRACE(n);
        try {
            pz::Entity& e = pz::instantiate(pz::Templates::get(n), {0, 0});
            const pz::ComponentType* named = pz::Registry::get().find(n);
            if (named) {
                bool has = false;
                (void)e;
                engine().forEachEntity([&](pz::Entity& x) {
                    for (auto& c : x.components()) has |= pz::Registry::get().find(*c) == named;
                });
                EXPECT_TRUE(has) << "the template carries its component";
            }
        } catch (const std::exception& ex) {
            ADD_FAILURE() << ex.what();
        }
        h.seconds(0.2f);
        engine().clearScene();
    }
}

TEST_F(TemplateTest, MapObjectsSpawnTheTemplatesWithTheirProperties) {
    pz::ReadContext ctx;
    ctx.file = "world_pieces.tmj";
    pz::Entity& map = pz::buildTiledMap(pz::readTiledMap(PZ_TEST_DIR "/data/world_pieces.tmj"), ctx);
    ctx.resolveAll();
    engine().awaken(map);
    h.frames(2);

    // The walker's points stay where the map put the walker; it walks between them at 2.
    auto& ai = h.get<AIBasic>("Map/Dusmanlar/Yuruyen1");
    ASSERT_EQ(ai.moveSpots.size(), 2u);
    EXPECT_FLOAT_EQ(ai.speed, 2);
    Vec2 a = ai.moveSpots[0]->transform.position();
    EXPECT_EQ(ai.moveSpots[0]->parent(), ai.entity().parent());
    float x0 = ai.transform().position().x;
    h.seconds(0.5f);
    EXPECT_EQ(ai.moveSpots[0]->transform.position(), a);
    EXPECT_NEAR(ai.transform().position().x, x0 - 1, 0.05f) << "1 unit in 0.5 s toward A";

    // The counter counts the fruit layer's fruits and shows them on screen.
    auto& fm = h.get<FruitManager>("Map/Nesneler/Sayac");
    EXPECT_EQ(fm.totalFruitsInLevel, 2);
    EXPECT_EQ(h.get<pz::Text>("Map/Nesneler/Sayac/Canvas/Kalan").text, "2");

    auto& sign = h.get<TutorialGosterim>("Map/Nesneler/Tabela1");
    EXPECT_EQ(sign.AllahYaziText, "Zıpla!");
    EXPECT_EQ(sign.myText->text, "");
}

// Every animator a shipped piece names has the states and flags the piece plays on it: the
// check runs whenever a template, scene or map is read, so reading them all is the test.
TEST_F(TemplateTest, EveryShippedTemplateSceneAndMapObjectNamesAnAnimatorWithItsStates) {
    namespace fs = std::filesystem;
    for (auto& f : fs::directory_iterator(std::string(PZ_ASSETS_DIR) + "/templates")) {
        SCOPED_TRACE(f.path().string());
        EXPECT_NO_THROW(pz::Templates::get(f.path().stem().string()));
    }
    for (auto& f : fs::directory_iterator(std::string(PZ_ASSETS_DIR) + "/scenes")) {
        if (f.path().filename() == "build.json") continue;
        SCOPED_TRACE(f.path().string());
        try {
            for (pz::Entity* r : pz::buildSceneFile(f.path().string())) engine().destroyImmediate(*r);
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
        }
    }
}

// The gold box's back piece once named the box's own animator, which has no "CollectedAnim":
// such a file fails to load, naming the entity, the state and the controller.
TEST_F(TemplateTest, AnAnimatorWithoutTheStateAPiecePlaysFailsTheLoad) {
    std::ifstream in(std::string(PZ_ASSETS_DIR) + "/templates/BoxSoruAltin.json");
    std::stringstream text;
    text << in.rdbuf();
    pz::json doc = pz::json::parse(text.str());
    for (auto& child : doc["entity"]["children"])
        for (auto& c : child["components"])
            if (c["type"] == "AltinBoxArkaAnim") c["fields"]["animator"] = ".";
    pz::ReadContext ctx;
    ctx.file = "BoxSoruAltin.json";
    pz::Entity& root = pz::buildEntity(doc["entity"], ctx, nullptr);
    ctx.fileRoot = &root;
    ctx.resolveAll();
    try {
        pz::checkFields(root, ctx);
        ADD_FAILURE() << "the load passed";
    } catch (const pz::LoadError& e) {
        std::string m = e.what();
        for (const char* part : {"BoxSoruAltin.json", "AltinKutu/Arka", "AltinBoxArkaAnim.animator",
                                 "\"CollectedAnim\"", "anim/box_altin.json"})
            EXPECT_NE(m.find(part), std::string::npos) << part << " in: " << m;
    }
    engine().destroyImmediate(root);
}

TEST_F(TemplateTest, TheGoldBoxsBackPlaysItsCollectedAnimationWhenTheHeroTouchesIt) {
    pz::Entity& box = pz::instantiate(pz::Templates::get("BoxSoruAltin"), {0, 0});
    auto* back = box.findPath("Arka")->getComponent<pz::Animator>();
    auto* front = box.getComponent<pz::Animator>();
    pz::Entity& hr = hero({-3, 0.5f}, 0);
    h.frames(2);
    EXPECT_EQ(back->currentState(), "Idle");
    rb(hr).moveTo({0, 0.5f});
    h.frames(3);
    EXPECT_EQ(back->currentState(), "CollectedAnim");
    EXPECT_EQ(front->currentState(), "Hit");
}

TEST_F(TemplateTest, ASignNamingAMissingTextRowFailsTheLoad) {
    for (const char* key : {"GEZI.tabela_yok", "tabela_yuru", "GEZI."}) {
        SCOPED_TRACE(key);
        pz::ReadContext ctx;
        ctx.file = "sign.json";
        pz::json node = {{"name", "Tabela"},
                         {"components", {{{"type", "TutorialGosterim"}, {"fields", {{"textKey", key}}}}}}};
        pz::Entity& e = pz::buildEntity(node, ctx, nullptr);
        ctx.resolveAll();
        try {
            pz::checkFields(e, ctx);
            ADD_FAILURE() << "the load passed";
        } catch (const pz::LoadError& err) {
            EXPECT_NE(std::string(err.what()).find("sign.json: entity \"Tabela\": field \"TutorialGosterim.textKey\""),
                      std::string::npos)
                << err.what();
        }
        engine().destroyImmediate(e);
    }
}

}  // namespace
