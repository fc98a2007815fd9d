// Text that was never valid UTF-8 (an old save file, another program's) reaches the screen and
// the scene dump as valid text; the dump never fails on it.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/store/store.h"
#include "tests/app/run_game.h"
#include "tests/support/harness.h"

namespace pz::test {
namespace {

TEST(OutsideText, ANameThatIsNotUtf8IsShownAndDumpedAsValidText) {
    TempDir tmp;
    const std::string store = tmp.path + "/s.db", dump = tmp.path + "/dump.json";
    {
        Store::Options o;
        o.path = store;
        auto s = Store::open(o);
        ASSERT_TRUE(s);
        ASSERT_TRUE(s->setString("NickName_KayitDosyasi",
                                 "Ay\xC5\x9F"
                                 "e\xFF\xED\xA0\x80"));
    }
    RunResult r = runGame("--headless --scene LeaderBoard --frames 3 --dump-scene " + dump + " --store " + store);
    ASSERT_EQ(r.status, 0) << r.out;
    std::ifstream in(dump);
    json d = json::parse(in);  // throws on invalid UTF-8
    // The name the board shows, its bad bytes replaced.
    EXPECT_NE(d.dump().find("Ay\xC5\x9F"
                            "e\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"),
              std::string::npos);
}

}  // namespace
}  // namespace pz::test
