// The shipped "LeaderBoard" scene against the real leaderboard server.
#include <gtest/gtest.h>

#include "core/save_keys.h"
#include "platform/services/game_services.h"
#include "tests/progress_gate/gate_fixture.h"

using namespace pz;
using namespace pz::test;

namespace {

using LeaderBoardScene = ScreenTest;

TEST_F(LeaderBoardScene, ShowsThePlayerTheTapCounterAndTheWayBack) {
    lb.emplace(dir.path);
    pointLeaderboardAt(lb->base());
    GameServices services(h.engine(), dir.path + "/best.json", Score::boardsFromSettings());
    keys::NickName.set("Ayşe");
    keys::AltinToplam.set(42);
    h.loadScene("LeaderBoard");
    h.frames(1);
    EXPECT_EQ(h.get<Text>("Canvas/Board/Line1").text, "1. Loading...");
    EXPECT_EQ(h.get<Text>("Canvas/Board/Line10").text, "10. Loading...");

    ASSERT_TRUE(framesUntil(h, [&] { return h.get<Text>("Canvas/Board/Line1").text == "1. Ayşe - 42"; }));
    EXPECT_EQ(h.get<Text>("Canvas/Board/Line2").text, "2. ");
    EXPECT_EQ(h.get<Text>("Canvas/NickName").text, " Ayşe");
    EXPECT_TRUE(h.logged("Initializede"));

    for (int i = 0; i < 3; ++i) ASSERT_TRUE(h.get<Button>("Canvas/ScorePanel/TapBtn").click());
    EXPECT_EQ(h.get<Text>("Canvas/ScorePanel/ScoreText").text, "3");

    const OpCall& back = h.get<Button>("Canvas/BackBtn").onClick.at(0);
    EXPECT_EQ(back.component + "." + back.op, "MenuTiklama.AnaMenuDon");
}

TEST_F(LeaderBoardScene, NothingIsSentWithoutANicknameAndTheScreenSaysSo) {
    lb.emplace(dir.path);
    pointLeaderboardAt(lb->base());
    keys::AltinToplam.set(42);
    h.loadScene("LeaderBoard");
    h.frames(1);
    // The board is still fetched; the submit the server would refuse is never made.
    ASSERT_TRUE(framesUntil(h, [&] { return h.get<Text>("Canvas/Board/Line1").text == "1. "; }));
    h.seconds(1);
    EXPECT_FALSE(h.logged("Error uploading")) << "an empty nickname went to the server";
    EXPECT_FALSE(h.logged("Upload Successful"));
    EXPECT_TRUE(h.logged("no nickname saved yet"));
    const std::string notice = h.get<Text>("Canvas/NickName").text;
    EXPECT_NE(notice.find("takma ad"), std::string::npos) << notice;

    // Once a nickname is saved, the next visit sends the score.
    keys::NickName.set("Ayşe");
    h.loadScene("LeaderBoard");
    ASSERT_TRUE(framesUntil(h, [&] { return h.get<Text>("Canvas/Board/Line1").text == "1. Ayşe - 42"; }));
    EXPECT_TRUE(framesUntil(h, [&] { return h.logged("Upload Successful"); }));
    EXPECT_EQ(h.get<Text>("Canvas/NickName").text, " Ayşe");
}

}  // namespace
