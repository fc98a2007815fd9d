// A reward is shown as paid only once the store holds it: a write that fails (a full disk, a
// failed commit) keeps it pending and says so, and it is paid once, later.
#include <gtest/gtest.h>

#include <sys/mount.h>
#include <limits>

#include <fstream>

#include "ads/odul_defteri.h"
#include "core/notice.h"
#include "core/save_keys.h"
#include "platform/engine/fault_points.h"
#include "tests/support/harness.h"
#include "tests/support/store_file.h"

namespace {

using pz::test::Harness;
using pz::test::HarnessOptions;
using reward_ledger::Kind;

std::string notice(Harness& h) {
    h.frames(1);
    for (Notice* n : h.engine().findAll<Notice>())
        if (n->entity().activeInHierarchy() && n->message.get()) return n->message.get()->text;
    return "";
}

constexpr const char* kPending = "Ödül kaydedilemedi";

// The record fails (1st commit) or the payment fails (2nd): either way nothing shows as paid,
// the reward waits, and it is paid exactly once.
TEST(RewardFailedWrite, KeepsTheRewardPendingAndPaysItOnce) {
    for (int failing : {1, 2}) {
        SCOPED_TRACE(failing == 1 ? "the record fails" : "the payment fails");
        Harness h;
        keys::AltinToplam.set(7);
        pz::faults::arm(pz::faults::kStoreBeforeCommit, pz::faults::Action::fail, failing);
        EXPECT_EQ(reward_ledger::pay(Kind::Altin, 20), 7);
        pz::faults::disarm();
        EXPECT_EQ(keys::AltinToplam.get(), 7);
        const std::string shown = notice(h);
        EXPECT_NE(shown.find(kPending), std::string::npos) << shown;
        EXPECT_EQ(shown.find("+20"), std::string::npos);
        EXPECT_TRUE(h.logged("reward ledger: 20 gold kept pending"));
        // Recorded in the file (the payment failed) it is paid at the next start; held in
        // memory (the record failed) at the next chance in this run.
        if (failing == 2) {
            EXPECT_EQ(pz::test::readStoreFile(h.storePath())["OdulBekleyen_Altin"], "20");
            h.restartApp();
        } else {
            reward_ledger::payPending();
        }
        EXPECT_EQ(keys::AltinToplam.get(), 27);
        h.restartApp();
        EXPECT_EQ(keys::AltinToplam.get(), 27) << "paid once";
    }
}

// A real full disk: a small tmpfs (mounting needs root; skipped otherwise).
TEST(RewardFailedWrite, AFullDiskShowsNoPaymentAndNamesTheFullDisk) {
    pz::test::TempDir mnt;
    if (mount("tmpfs", mnt.path.c_str(), "tmpfs", 0, "size=512k") != 0) GTEST_SKIP() << "cannot mount a tmpfs here";
    struct Unmount {
        std::string at;
        ~Unmount() { umount2(at.c_str(), MNT_DETACH); }
    } unmount{mnt.path};
    HarnessOptions o;
    o.storePath = mnt.path + "/save.db";
    {
        Harness h(o);
        keys::AltinToplam.set(7);
        ASSERT_TRUE(h.store().checkpoint());
        // Fill the disk to the last byte.
        {
            std::ofstream fill(mnt.path + "/fill", std::ios::binary);
            const std::string block(4096, 'f');
            while (fill.write(block.data(), block.size())) {
            }
        }
        EXPECT_EQ(reward_ledger::pay(Kind::Altin, 20), 7);
        const std::string shown = notice(h);
        EXPECT_NE(shown.find(kPending), std::string::npos) << shown;
        EXPECT_EQ(shown.find("+20"), std::string::npos);
        EXPECT_EQ(h.store().problem(), pz::Store::Problem::diskFull);
        EXPECT_TRUE(h.logged("store notice: diskFull: Disk dolu"));
        // Space again: the next reward records and pays both.
        std::filesystem::remove(mnt.path + "/fill");
        EXPECT_EQ(reward_ledger::pay(Kind::Altin, 20), 47);
        h.restartApp();
        EXPECT_EQ(keys::AltinToplam.get(), 47);
    }
}

}  // namespace

namespace {

// Stored totals at either end of int: a reward stops at 2^31-1, and a pending reward read as a
// negative number (a damaged or edited file) is refused, never paid as a charge.
TEST(RewardLedgerRange, TotalsAndPendingRecordsAtTheEndsOfInt) {
    const int top = std::numeric_limits<int>::max(), bottom = std::numeric_limits<int>::min();
    for (const int start : {top - 1, bottom}) {
        SCOPED_TRACE(start);
        Harness h;
        keys::AltinToplam.set(start);
        keys::NinjakursunToplam.set(start);
        reward_ledger::pay(Kind::Altin, 20);
        reward_ledger::pay(Kind::Kursun, 5);
        EXPECT_EQ(keys::AltinToplam.get(), start == top - 1 ? top : start + 20);
        EXPECT_EQ(keys::NinjakursunToplam.get(), start == top - 1 ? top : start + 5);

        keys::AltinToplam.set(100);
        keys::OdulBekleyenAltin.set(start);  // what the file says is pending
        h.restartApp();
        EXPECT_EQ(keys::AltinToplam.get(), start == bottom ? 100 : top) << "a negative record is not paid";

        keys::NinjakursunToplam.set(100);
        keys::OdulBekleyenKursun.set(start);
        h.restartApp();
        EXPECT_EQ(keys::NinjakursunToplam.get(), start == bottom ? 100 : top) << "bullets: the same";
    }
}

}  // namespace
