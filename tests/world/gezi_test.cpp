// The world's pieces in the shipped free-roam level: its fruit counter and its exit.
#include <gtest/gtest.h>

#include "platform/physics/rigidbody2d.h"
#include "platform/ui/text.h"
#include "tests/support/harness.h"
#include "world/collectibles.h"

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

}  // namespace
