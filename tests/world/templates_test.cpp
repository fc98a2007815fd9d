// The world's templates build on their own, and spawn from a Tiled map with their properties.
#include <gtest/gtest.h>

#include <string>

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

}  // namespace
