// The start screen's connectivity gate on the shipped "Giris" scene, probing a real server.
#include <gtest/gtest.h>

#include "platform/engine/log.h"
#include "tests/progress_gate/gate_fixture.h"

using namespace pz;
using namespace pz::test;

namespace {

class CheckInternetTest : public ScreenTest {
  protected:
    bool probed() {
        return framesUntil(h, [&] { return !shown("Canvas/LoadingText"); });
    }
    void expectConnected() {
        EXPECT_FALSE(shown("Canvas/LoadingText"));
        EXPECT_TRUE(shown("Canvas/PlayBtn"));
        EXPECT_TRUE(shown("Canvas/MarketBtn"));
        EXPECT_TRUE(shown("Canvas/LeaderboardBtn"));
        EXPECT_FALSE(shown("Canvas/ConnectionErrorText"));
        EXPECT_FALSE(shown("Canvas/TryAgainBtn"));
    }
};

TEST_F(CheckInternetTest, ProbeSuccessShowsTheWayIntoTheGame) {
    lb.emplace(dir.path);
    Settings::set("internetProbeURL", lb->base() + "/health");
    h.loadScene("Giris");
    h.frames(1);
    EXPECT_TRUE(shown("Canvas/LoadingText"));
    EXPECT_FALSE(shown("Canvas/PlayBtn"));
    ASSERT_TRUE(probed());
    expectConnected();

    // The buttons carry the build numbers of AnaMenu, Market and LeaderBoard.
    auto target = [&](const char* path) {
        const OpCall& c = h.get<Button>(path).onClick.at(0);
        return c.component + "." + c.op + "(" + c.arg.dump() + ")";
    };
    EXPECT_EQ(target("Canvas/PlayBtn"), "CheckInternet.Play(23)");
    EXPECT_EQ(target("Canvas/MarketBtn"), "CheckInternet.Play(25)");
    EXPECT_EQ(target("Canvas/LeaderboardBtn"), "CheckInternet.Play(30)");
    EXPECT_EQ(h.rt().scenes.buildList().at(23), "AnaMenu");
}

TEST_F(CheckInternetTest, OfflineShowsOnlyTheErrorAndRetryThenRetryGetsThrough) {
    std::string base = closedPortBase();
    Settings::set("internetProbeURL", base + "/health");
    h.loadScene("Giris");
    ASSERT_TRUE(probed());
    EXPECT_TRUE(shown("Canvas/ConnectionErrorText"));
    EXPECT_TRUE(shown("Canvas/TryAgainBtn"));
    EXPECT_FALSE(shown("Canvas/PlayBtn"));
    EXPECT_FALSE(shown("Canvas/MarketBtn"));
    EXPECT_FALSE(shown("Canvas/LeaderboardBtn"));
    EXPECT_TRUE(h.logged("CheckInternet: no connection: "));

    // The network comes back on the same address; retry reloads the screen and probes again.
    lb.emplace(dir.path, std::stoi(base.substr(base.rfind(':') + 1)));
    ASSERT_TRUE(h.get<Button>("Canvas/TryAgainBtn").click());
    h.frames(1);
    EXPECT_EQ(h.rt().scenes.activeName(), "Giris");
    EXPECT_TRUE(shown("Canvas/LoadingText"));
    EXPECT_FALSE(shown("Canvas/TryAgainBtn"));
    ASSERT_TRUE(probed());
    expectConnected();
}

TEST_F(CheckInternetTest, PlayLoadsTheSceneWithTheButtonsBuildNumber) {
    Settings::set("internetProbeURL", closedPortBase());
    pointLeaderboardAt(closedPortBase());
    h.loadScene("Giris");
    ASSERT_TRUE(probed());
    h.get<CheckInternet>("Gate").Play(30);
    h.frames(1);
    EXPECT_EQ(h.rt().scenes.activeName(), "LeaderBoard");
}

}  // namespace
namespace {
struct DumpLogOnFailure : ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo& t) override {
        if (t.result()->Failed())
            for (auto& l : pz::Log::lines()) fprintf(stderr, "log: %s\n", l.c_str());
    }
};
const bool kDump = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new DumpLogOnFailure);
    return true;
}();
}  // namespace
