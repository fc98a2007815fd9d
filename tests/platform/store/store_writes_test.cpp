// What a write costs and what a failed one leaves: a value the file already holds does no SQLite
// work (components write some keys every frame), and a transaction that fails at its commit
// leaves memory and file as they were.
#include <functional>
#include <limits>

#include "platform/engine/fault_points.h"
#include "tests/platform/store/store_fixture.h"

namespace {

class StoreWrites : public StoreFixture {
  protected:
    void TearDown() override {
        pz::faults::disarm();
        StoreFixture::TearDown();
    }
};

TEST_F(StoreWrites, AnUnchangedWriteRunsNoStatement) {
    auto s = open();
    ASSERT_TRUE(s);
    ASSERT_TRUE(s->setInt("gold", 300));
    ASSERT_TRUE(s->setFloat("volume", 0.5f));
    ASSERT_TRUE(s->setFloat("nan", std::numeric_limits<float>::quiet_NaN()));
    ASSERT_TRUE(s->setString("skin", "Ali"));
    struct Case {
        const char* name;
        std::function<bool(pz::Store&)> write;
    };
    const Case same[] = {
        {"int", [](pz::Store& st) { return st.setInt("gold", 300); }},
        {"float", [](pz::Store& st) { return st.setFloat("volume", 0.5f); }},
        {"NaN", [](pz::Store& st) { return st.setFloat("nan", std::numeric_limits<float>::quiet_NaN()); }},
        {"string", [](pz::Store& st) { return st.setString("skin", "Ali"); }},
        {"delete of an absent key", [](pz::Store& st) { return st.deleteKey("none"); }},
        {"changes together",
         [](pz::Store& st) {
             return st.apply({{"gold", 300}, {"skin", std::string("Ali")}});
         }},
    };
    for (const Case& c : same) {
        SCOPED_TRACE(c.name);
        const uint64_t before = s->statements();
        EXPECT_TRUE(c.write(*s));
        EXPECT_EQ(s->statements(), before);
    }
    // A change of type or of value is written, and only what changed goes into a transaction.
    const Case changed[] = {
        {"another value", [](pz::Store& st) { return st.setInt("gold", 301); }},
        {"another type", [](pz::Store& st) { return st.setFloat("gold", 301.f); }},
        {"-0 after 0", [](pz::Store& st) { return st.setFloat("volume", 0.f) && st.setFloat("volume", -0.f); }},
    };
    for (const Case& c : changed) {
        SCOPED_TRACE(c.name);
        const uint64_t before = s->statements();
        EXPECT_TRUE(c.write(*s));
        EXPECT_GT(s->statements(), before);
    }
    const uint64_t before = s->statements();
    ASSERT_TRUE(s->apply({{"skin", std::string("Ali")}, {"fruit", 15}}));
    EXPECT_EQ(s->statements() - before, 3u) << "BEGIN, one upsert, COMMIT";
    s.reset();
    auto again = open();
    EXPECT_EQ(again->getFloat("gold"), 301.f);
    EXPECT_EQ(again->getInt("fruit"), 15);
}

// A transaction failing at its commit (a full disk, here a fault point) changes nothing; the
// next one goes through.
TEST_F(StoreWrites, AFailedCommitLeavesMemoryAndFileAsTheyWere) {
    auto s = open();
    ASSERT_TRUE(s->apply({{"gold", 300}, {"owned", 0}}));
    pz::faults::arm(pz::faults::kStoreBeforeCommit, pz::faults::Action::fail);
    EXPECT_FALSE(s->apply({{"gold", 0}, {"owned", 1}}));
    EXPECT_EQ(s->getInt("gold"), 300);
    EXPECT_EQ(s->getInt("owned"), 0);
    EXPECT_TRUE(logged("could not write 2 changes together: failed at a fault point"));
    pz::faults::disarm();
    s.reset();
    auto again = open();
    EXPECT_EQ(again->getInt("gold"), 300);
    EXPECT_EQ(again->getInt("owned"), 0);
    EXPECT_TRUE(again->apply({{"gold", 0}, {"owned", 1}}));
    EXPECT_EQ(again->getInt("owned"), 1);
}

TEST(FaultPoints, TheEnvironmentFormNamesABadPointOrAction) {
    struct Case {
        const char* text;
        bool ok;
        const char* says;
    };
    const Case cases[] = {
        {"store-before-commit", true, ""},
        {"store-after-commit@3:fail", true, ""},
        {"reward-recorded:kill", true, ""},
        {"store-commit", false, "\"store-commit\" is not a point of the engine"},
        {"store-before-commit@0", false, "from 1"},
        {"store-before-commit@x:kill", false, "from 1"},
        {"store-before-commit:explode", false, "kill or fail"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string err;
        EXPECT_EQ(pz::faults::armFromText(c.text, err), c.ok);
        EXPECT_NE(err.find(c.says), std::string::npos) << err;
        pz::faults::disarm();
    }
    // The third hit fails, the others pass.
    std::string err;
    ASSERT_TRUE(pz::faults::armFromText("store-after-commit@3:fail", err));
    EXPECT_FALSE(pz::faults::reached(pz::faults::kStoreAfterCommit));
    EXPECT_FALSE(pz::faults::reached(pz::faults::kStoreBeforeCommit));
    EXPECT_FALSE(pz::faults::reached(pz::faults::kStoreAfterCommit));
    EXPECT_TRUE(pz::faults::reached(pz::faults::kStoreAfterCommit));
    EXPECT_FALSE(pz::faults::reached(pz::faults::kStoreAfterCommit));
    pz::faults::disarm();
}

}  // namespace
