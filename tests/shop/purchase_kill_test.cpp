// The real game killed at every commit of a run that buys something: the skin door, the
// character catalogue and the rifle shop. Whatever instant the kill lands on, the save file
// holds the state before the purchase or after it, never a charge without the item.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <functional>
#include <map>
#include <set>

#include "platform/engine/fault_points.h"
#include "platform/store/store.h"
#include "tests/app/run_game.h"
#include "tests/support/harness.h"
#include "tests/support/store_file.h"

namespace pz::test {
namespace {

using Values = std::map<std::string, std::string>;

std::string value(const Values& kv, const std::string& key) {
    auto it = kv.find(key);
    return it == kv.end() || it->second.empty() ? "0" : it->second;  // an absent key reads as 0
}

struct Purchase {
    const char* name;
    std::string scene, script;
    float seconds;
    std::map<std::string, int> seed;
    std::function<std::string(const Values&)> state;  // the keys that change together, as one line
    std::string before, after;                        // the states a kill may leave
    std::set<std::string> alsoAllowed;                // states of the run before the purchase
};

const Purchase kPurchases[] = {
    {"skin door",
     "Market",
     "buy_ali.txt",
     6.3f,
     {{"AltinToplam_KayitDosyasi", 300}, {"FruitToplam_KayitDosyasi", 15}},
     [](const Values& kv) {
         return value(kv, "AltinToplam_KayitDosyasi") + " gold, " + value(kv, "FruitToplam_KayitDosyasi") +
                " fruit, owned " + value(kv, "Alindi") + "/" + value(kv, "AlindiKarakter") + ", chosen " +
                value(kv, "PlayerSelected");
     },
     "300 gold, 15 fruit, owned 0/0, chosen 0",
     "0 gold, 0 fruit, owned 1/1, chosen Ali",
     {}},
    {"catalogue",
     "Menu",
     "buy_character.txt",
     0.5f,
     {},
     [](const Values& kv) {
         return value(kv, "Coin") + " coins, owned " + value(kv, "KarakterAlindi2") + ", chosen " +
                value(kv, "PlayerID");
     },
     "1000 coins, owned 0, chosen 0",
     "750 coins, owned 1, chosen 2",
     {"0 coins, owned 0, chosen 0"}},  // before the gift of 1,000
    {"rifle shop",
     "1",
     "buy_rifle.txt",
     1.2f,
     {{"MoneyAmount", 5}},
     [](const Values& kv) { return value(kv, "MoneyAmount") + " money, rifle " + value(kv, "IsRifleSold"); },
     "5 money, rifle 0",
     "0 money, rifle 1",
     {}},
};

void seed(const std::string& path, const std::map<std::string, int>& values) {
    Store::Options o;
    o.path = path;
    auto s = Store::open(o);
    ASSERT_TRUE(s);
    for (auto& [k, v] : values) ASSERT_TRUE(s->setInt(k, v));
}

TEST(PurchaseKill, EveryCommitOfAPurchaseRunLeavesTheOldStateOrTheNew) {
    for (const Purchase& p : kPurchases) {
        for (std::string_view point : {faults::kStoreBeforeCommit, faults::kStoreAfterCommit}) {
            SCOPED_TRACE(std::string(p.name) + " at " + std::string(point));
            std::set<std::string> seen;
            bool finished = false;
            for (int n = 1; n <= 60 && !finished; ++n) {
                TempDir dir;
                const std::string store = dir.path + "/save.db";
                seed(store, p.seed);
                setenv("PZ_FAULT_POINT", (std::string(point) + "@" + std::to_string(n) + ":kill").c_str(), 1);
                RunResult r = runGame("--headless --scene " + p.scene + " --input " PZ_TEST_DIR "/data/" + p.script +
                                      " --store " + store + " --seconds " + std::to_string(p.seconds));
                unsetenv("PZ_FAULT_POINT");
                finished = r.status == 0;  // the run had fewer commits than n
                if (!finished) ASSERT_EQ(r.status, 128 + SIGKILL) << "commit " << n << ": " << r.out;
                const std::string state = p.state(readStoreFile(store));
                if (finished) {
                    EXPECT_EQ(state, p.after) << "the whole run";
                    break;
                }
                seen.insert(state);
                EXPECT_TRUE(state == p.before || state == p.after || p.alsoAllowed.count(state))
                    << "killed at commit " << n << ": " << state;
            }
            EXPECT_TRUE(finished) << "more than 60 commits in one short run";
            // The kills fell on both sides of the purchase's commit.
            if (point == faults::kStoreBeforeCommit) EXPECT_TRUE(seen.count(p.before)) << "no kill before it";
            if (point == faults::kStoreAfterCommit) EXPECT_TRUE(seen.count(p.after)) << "no kill after it";
        }
    }
}

}  // namespace
}  // namespace pz::test
