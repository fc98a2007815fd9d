#include "core/running_totals.h"

#include <limits>

#include "platform/engine/class_values.h"

int NinjaTotals::altin = 0;
int NinjaTotals::fruit = 0;
int NinjaTotals::LevelBitirme = 0;
int GameControlTotals::moneyAmount = 0;
int Ninja1Totals::Ninjakursun = 0;
int NinjaorjTotals::Ninjakursun = 0;

namespace {
// A fresh app start puts every total back to 0.
const bool registered = pz::ClassValues::add([] {
    NinjaTotals::altin = 0;
    NinjaTotals::fruit = 0;
    NinjaTotals::LevelBitirme = 0;
    GameControlTotals::moneyAmount = 0;
    Ninja1Totals::Ninjakursun = 0;
    NinjaorjTotals::Ninjakursun = 0;
});
}  // namespace

int saturatingAdd(int total, long long step) {
    // Steps beyond int's span saturate the same; held there, the sum cannot overflow.
    constexpr long long span = 1LL << 33;
    step = step > span ? span : step < -span ? -span : step;
    long long sum = static_cast<long long>(total) + step;
    if (sum > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (sum < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(sum);
}
