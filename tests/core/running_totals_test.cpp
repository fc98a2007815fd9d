// The running totals: a fresh start of the app puts every one back to 0, and a step held to
// int's range stops at either end instead of wrapping.
#include <gtest/gtest.h>

#include <limits>

#include "core/running_totals.h"
#include "platform/engine/class_values.h"

namespace {

TEST(RunningTotals, AFreshStartPutsEveryTotalBackToZero) {
    int* totals[] = {&NinjaTotals::altin,        &NinjaTotals::fruit,
                     &NinjaTotals::LevelBitirme, &GameControlTotals::moneyAmount,
                     &Ninja1Totals::Ninjakursun, &NinjaorjTotals::Ninjakursun};
    for (int* t : totals) *t = 17;
    pz::ClassValues::resetAll();
    for (int* t : totals) EXPECT_EQ(*t, 0);
}

TEST(RunningTotals, AStepIsHeldToIntsRange) {
    const int max = std::numeric_limits<int>::max(), min = std::numeric_limits<int>::min();
    struct Case {
        int total, step, sum;
    };
    const Case cases[] = {{2, 3, 5},       {2, -3, -1},        {max - 1, 1, max}, {max, 1, max},
                          {max, max, max}, {min + 1, -1, min}, {min, -1, min},    {min, max, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.total << " + " << c.step);
        EXPECT_EQ(saturatingAdd(c.total, c.step), c.sum);
    }
}

}  // namespace
