// The scrolling course on code-built scenes.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "tests/flying/flying_fixture.h"

using namespace flytest;
using pz::test::Harness;

namespace {

class CourseTest : public ::testing::Test {
  protected:
    Harness h;
    WorldIfMissing world{h.engine()};
    Course c;
};

TEST_F(CourseTest, SkySegmentsLeapfrogAndAlwaysCoverTwoLengths) {
    auto& ok =
        c.build([](OyunKontrol& k) { k.degisimZamanKolon = k.degisimZamanElmasLevel = k.degisimZamanKapiLevel = 100; });
    h.frames(1);
    EXPECT_FLOAT_EQ(ok.uzunluk, 20);
    EXPECT_FLOAT_EQ(vel(c.sky1).x, -1.5f);
    EXPECT_FLOAT_EQ(vel(c.sky2).x, -1.5f);

    bool jumped = false;
    float before = 0;
    for (int i = 0; i < 60 * 30; ++i) {  // 30 s: the first segment passes −20 once
        float x = pos(c.sky1).x;
        h.frames(1);
        if (pos(c.sky1).x > x + 1) {
            jumped = true;
            before = x;
            // It left at −20 (within one frame's drift) and came back 40 further right.
            EXPECT_NEAR(x, -20, 0.03f);
            EXPECT_NEAR(pos(c.sky1).x, x + 40 - 0.025f, 0.03f);
        }
        EXPECT_NEAR(std::abs(pos(c.sky2).x - pos(c.sky1).x), 20, 0.05f) << "frame " << i;
    }
    EXPECT_TRUE(jumped) << before;
    // The second segment has gone through the same move by now (it started one length later).
    EXPECT_GT(pos(c.sky2).x, -20);
}

TEST_F(CourseTest, ObstacleComesBackOncePerPoolRound) {
    auto& ok = c.build([](OyunKontrol& k) {
        k.degisimZamanKolon = 2;
        k.kacAdetEngel = 5;
        k.degisimZamanElmasLevel = k.degisimZamanKapiLevel = 1000;
        k.KolonAltHiza = k.KolonÜstHiza = 0.5f;
    });
    h.frames(1);
    ASSERT_EQ(ok.engeller.size(), 5u);
    pz::EntityRef first = ok.engeller[0];
    EXPECT_EQ(pos(first).x, -20);  // waiting off screen until its turn
    std::vector<double> placed;
    float lowest = 100;
    for (int i = 0; i < 60 * 30; ++i) {
        float x = pos(first).x;
        h.frames(1);
        float now = pos(first).x;
        if (now > x + 1) {
            placed.push_back(pz::Time::time);
            if (placed.size() > 1) lowest = std::min(lowest, x);
            EXPECT_NEAR(now, 7, 0.001f);
            EXPECT_NEAR(pos(first).y, 0.5f, 1e-5f);
        }
    }
    ASSERT_EQ(placed.size(), 3u);  // at about 2, 12 and 22 s
    EXPECT_NEAR(placed[0], 2, 0.05);
    EXPECT_NEAR(placed[1] - placed[0], 10, 0.1);
    EXPECT_NEAR(placed[2] - placed[1], 10, 0.1);
    EXPECT_NEAR(lowest, 7 - 15, 0.2f);  // it drifted 15 units left in between
}

TEST_F(CourseTest, IntervalZeroPlacesOnePieceEveryFrame) {
    auto& ok = c.build([](OyunKontrol& k) {
        k.kacAdetEngel = 4;
        k.kacAdetElmas = 3;
        k.kacAdetKapi = 2;
    });
    for (int f = 1; f <= 7; ++f) {
        h.frames(1);
        EXPECT_EQ(ok.sayac, f % 4);
        EXPECT_EQ(ok.sayacElmas, f % 3);
        EXPECT_EQ(ok.sayacKapilar, f % 2);
    }
    // The one placed last is at the right edge; one placed two frames ago has drifted.
    EXPECT_NEAR(pos(ok.engeller[2]).x, 7, 1e-4f);
    EXPECT_LT(pos(ok.engeller[0]).x, 7);
    EXPECT_NEAR(pos(ok.elmaslar[0]).x, 10, 1e-4f);
    EXPECT_NEAR(pos(ok.kapilar[0]).x, 15, 1e-4f);
    EXPECT_EQ(pos(ok.kapilar[0]).y, 0);
}

TEST_F(CourseTest, StoppedCourseHoldsObstaclesAndSkyWhileDiamondsAndDoorsDrift) {
    auto& ok = c.build([](OyunKontrol& k) {
        k.degisimZamanKolon = 0.5f;
        k.degisimZamanElmasLevel = 0.5f;
        k.degisimZamanKapiLevel = 0.5f;
    });
    h.seconds(3);
    ok.oyunbitti();
    ok.oyunbitti();  // twice is harmless
    int sayac = ok.sayac, sayacElmas = ok.sayacElmas, sayacKapilar = ok.sayacKapilar;
    std::vector<pz::Vec2> engel, elmas, kapi;
    for (auto& e : ok.engeller) engel.push_back(pos(e));
    for (auto& e : ok.elmaslar) elmas.push_back(pos(e));
    for (auto& e : ok.kapilar) kapi.push_back(pos(e));
    pz::Vec2 sky1 = pos(c.sky1), sky2 = pos(c.sky2);
    h.seconds(2);
    for (size_t i = 0; i < engel.size(); ++i) EXPECT_EQ(pos(ok.engeller[i]), engel[i]);
    EXPECT_EQ(pos(c.sky1), sky1);
    EXPECT_EQ(pos(c.sky2), sky2);
    for (size_t i = 0; i < elmas.size(); ++i) EXPECT_NEAR(pos(ok.elmaslar[i]).x, elmas[i].x - 3, 0.05f);
    for (size_t i = 0; i < kapi.size(); ++i) EXPECT_NEAR(pos(ok.kapilar[i]).x, kapi[i].x - 3, 0.05f);
    EXPECT_EQ(ok.sayac, sayac);
    EXPECT_EQ(ok.sayacElmas, sayacElmas);
    EXPECT_EQ(ok.sayacKapilar, sayacKapilar);
    EXPECT_FALSE(ok.oyunBitti);
}

TEST_F(CourseTest, HeightsStayInTheRangeAndReachBothEnds) {
    auto& ok = c.build([](OyunKontrol& k) {
        k.kacAdetEngel = 1;
        k.KolonAltHiza = -1.5f;
        k.KolonÜstHiza = 2.f;
        k.degisimZamanElmasLevel = k.degisimZamanKapiLevel = 1000;
    });
    float lo = 100, hi = -100;
    for (int i = 0; i < 3000; ++i) {
        h.frames(1);
        float y = pos(ok.engeller[0]).y;
        ASSERT_GE(y, -1.5f);
        ASSERT_LE(y, 2.f);
        lo = std::min(lo, y);
        hi = std::max(hi, y);
    }
    EXPECT_NEAR(lo, -1.5f, 0.01f);
    EXPECT_NEAR(hi, 2.f, 0.01f);
}

TEST_F(CourseTest, CreatesEverythingBeforeTheFirstFrameAndNothingAfter) {
    auto& ok = c.build([](OyunKontrol& k) {
        k.degisimZamanKolon = 0.3f;
        k.degisimZamanElmasLevel = 0.7f;
        k.degisimZamanKapiLevel = 2;
    });
    h.frames(1);
    size_t count = h.engine().entityCount();
    EXPECT_EQ(ok.engeller.size() + ok.elmaslar.size() + ok.kapilar.size(), 12u);
    for (int s = 0; s < 60; ++s) {
        h.seconds(1);
        ASSERT_EQ(h.engine().entityCount(), count) << "after " << s + 1 << " s";
    }
}

TEST_F(CourseTest, PickedUpDiamondLeavesADeadSlotThatIsSkipped) {
    auto& ok = c.build([](OyunKontrol& k) {
        k.kacAdetElmas = 3;
        k.degisimZamanElmasLevel = 0.2f;
    });
    h.frames(1);
    pz::Engine::get().destroy(*ok.elmaslar[1].get());
    h.frames(1);
    ASSERT_FALSE(ok.elmaslar[1].alive());
    for (int i = 0; i < 120; ++i) h.frames(1);  // every slot's turn comes several times
    EXPECT_TRUE(ok.elmaslar[0].alive());
    EXPECT_TRUE(ok.elmaslar[2].alive());
    EXPECT_GE(ok.sayacElmas, 0);
    EXPECT_LT(ok.sayacElmas, 3);
}

TEST_F(CourseTest, PoolSizeBelowOneIsUsedAsOne) {
    auto& ok = c.build([](OyunKontrol& k) { k.kacAdetEngel = 0; });
    h.frames(3);
    EXPECT_EQ(ok.engeller.size(), 1u);
    EXPECT_EQ(ok.sayac, 0);
    EXPECT_TRUE(h.logged("pool size of engel is 0"));
}

TEST_F(CourseTest, PoolSizeAboveTheCapIsCapped) {
    auto& ok = c.build([](OyunKontrol& k) { k.kacAdetEngel = 100000; });
    h.frames(1);
    EXPECT_EQ(ok.engeller.size(), 1000u);
    EXPECT_EQ(ok.kacAdetEngel, 1000);
    EXPECT_TRUE(h.logged("pool size of engel is 100000; using 1000"));
}

}  // namespace
