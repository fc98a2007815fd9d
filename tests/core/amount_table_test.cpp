// The amount tables (prices, rewards): the edges of what an amount may be, a missing file, and
// get() reading each assets folder's own file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "core/amount_table.h"
#include "platform/engine/log.h"
#include "platform/scene/assets.h"
#include "tests/support/harness.h"

namespace {

using pz::test::TempDir;

// Creates the folders that `rel` names, so "x/amounts.json" can be written in a fresh TempDir. A
// file already there is replaced, which lets a test change a table on the same path. The stream is
// a temporary that closes at the end of its statement, so the text is written out before the path
// is returned.
std::string write(const TempDir& dir, const std::string& rel, const std::string& body) {
    std::string path = dir.path + "/" + rel;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path) << body;
    return path;
}

TEST(AmountTable, AnAmountIsAWholeNumberFromZeroToOneBillion) {
    struct Case {
        const char* amount;
        bool taken;
    };
    // Both ends of the range with their nearest neighbours outside it. 1e3 equals 1000 but is
    // refused all the same, so the way the number is written counts too.
    const Case cases[] = {
        {"0", true}, {"1", true}, {"1000000000", true}, {"-1", false}, {"1000000001", false}, {"1e3", false},
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.amount);
        // The amount is pasted in without quotes, so it reaches the reader as a JSON number: "0"
        // gives {"version": 1, "e": {"f": 0}}.
        std::string path = write(dir, "t.json", std::string(R"({"version": 1, "e": {"f": )") + c.amount + "}}");
        if (c.taken) {
            amounts::Table t = amounts::read(path, "t.json");
            EXPECT_EQ(t["e"]["f"], std::stoll(c.amount));
        } else {
            EXPECT_THROW(amounts::read(path, "t.json"), std::runtime_error);
        }
    }
}

TEST(AmountTable, OnlyVersionOneIsRead) {
    TempDir dir;
    // No version, another number, a string, and a fraction that would pass for 1 if it were cut to
    // an int.
    for (const char* body :
         {R"({"e": {"f": 1}})", R"({"version": 2, "e": {"f": 1}})", R"({"version": "1"})", R"({"version": 1.5})"}) {
        SCOPED_TRACE(body);
        std::string path = write(dir, "t.json", body);
        EXPECT_THROW(amounts::read(path, "t.json"), std::runtime_error);
    }
    EXPECT_NO_THROW(amounts::read(write(dir, "t.json", R"({"version": 1, "e": {"f": 1}})"), "t.json"));
}

TEST(AmountTable, AMissingFileIsRefusedByName) {
    TempDir dir;
    try {
        // The second argument is the name used in the error, so the message below shows it and not
        // the temporary path.
        amounts::read(dir.path + "/none.json", "shop/none.json");
        ADD_FAILURE() << "accepted";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), "shop/none.json: cannot open the file");
    }
}

TEST(AmountTable, EachAssetsFolderIsReadForItselfAndAFaultIsLoggedOnce) {
    // The root outlives this test, so it is kept here and put back at the end for the tests that
    // follow.
    const std::string before = pz::Assets::root();
    TempDir a, b;
    write(a, "x/amounts.json", R"({"version": 1, "gift": {"gold": 7}})");
    write(b, "x/amounts.json", R"({"version": 1, "gift": {"gold": 9}})");
    pz::Assets::setRoot(a.path);
    EXPECT_EQ(amounts::get("x/amounts.json", "gift", "gold"), 7);
    write(a, "x/amounts.json", R"({"version": 1, "gift": {"gold": 8}})");
    EXPECT_EQ(amounts::get("x/amounts.json", "gift", "gold"), 7) << "read once per folder";
    pz::Assets::setRoot(b.path);
    EXPECT_EQ(amounts::get("x/amounts.json", "gift", "gold"), 9) << "the other folder's file";
    // Asked twice on purpose: the count of log lines below must still come to 1.
    EXPECT_EQ(amounts::get("x/amounts.json", "gift", "fruit"), std::nullopt);
    EXPECT_EQ(amounts::get("x/amounts.json", "gift", "fruit"), std::nullopt);
    const std::string line = "assets/x/amounts.json: entry \"gift\" has no field \"fruit\"";
    EXPECT_TRUE(pz::Log::contains(line));
    int times = 0;
    for (const std::string& l : pz::Log::lines()) times += l.find(line) != std::string::npos;
    EXPECT_EQ(times, 1) << "logged once";
    // A broken file gives nothing, and says so once.
    write(b, "x/broken.json", R"({"version": 1, "gift": {"gold": -5}})");
    // An amount out of range makes read() throw, but get() turns it into an empty result and a log
    // line.
    EXPECT_EQ(amounts::get("x/broken.json", "gift", "gold"), std::nullopt);
    EXPECT_TRUE(pz::Log::contains("assets/x/broken.json: entry \"gift\": field \"gold\""));
    pz::Assets::setRoot(before);
}

}  // namespace
