// The shipped "LeaderBoard" scene against the real leaderboard server.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/save_keys.h"
#include "core/text_table.h"
#include "platform/render/renderer.h"
#include "platform/services/game_services.h"
#include "platform/ui/input_field.h"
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
    // What the board ranks, and what the counter beside it counts.
    EXPECT_EQ(h.get<Text>("Canvas/Siralama/Text").text, texts::yazi("LeaderBoard", "ranks"));
    EXPECT_EQ(h.get<Text>("Canvas/ScorePanel/Label").text, texts::yazi("LeaderBoard", "counter"));

    const std::string own = "1. Ayşe - 42" + texts::yazi("social", "own_row");
    ASSERT_TRUE(framesUntil(h, [&] { return h.get<Text>("Canvas/Board/Line1").text == own; }));
    EXPECT_EQ(h.get<Text>("Canvas/Board/Line2").text, "2. ");
    EXPECT_EQ(h.get<Text>("Canvas/Board/Status").text, "");
    EXPECT_EQ(h.get<Text>("Canvas/Nick/Ad").text, " Ayşe");
    EXPECT_TRUE(h.logged("Initializede"));

    for (int i = 0; i < 3; ++i) ASSERT_TRUE(h.get<Button>("Canvas/ScorePanel/TapBtn").click());
    EXPECT_EQ(h.get<Text>("Canvas/ScorePanel/ScoreText").text, "3");

    const OpCall& back = h.get<Button>("Canvas/BackBtn").onClick.at(0);
    EXPECT_EQ(back.component + "." + back.op, "MenuTiklama.AnaMenuDon");
}

TEST_F(LeaderBoardScene, ANicknameSavedHereSendsTheScoreAndMarksTheRow) {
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
    EXPECT_EQ(h.get<Text>("Canvas/Nick/Ad").text, texts::yazi("social", "nick_missing"));

    // The user panel of the main menu, here: open it, type, save.
    ASSERT_TRUE(h.get<Button>("Canvas/Nick/NickBtn").click());
    h.frames(1);
    ASSERT_TRUE(h.at("Canvas/KullaniciKayitPanel").activeSelf());
    h.get<InputField>("Canvas/KullaniciKayitPanel/Giris").setText("Ayşe");
    ASSERT_TRUE(h.get<Button>("Canvas/KullaniciKayitPanel/Tamam").click());
    h.frames(1);
    EXPECT_FALSE(h.at("Canvas/KullaniciKayitPanel").activeSelf());
    EXPECT_EQ(keys::NickName.get(), "Ayşe");
    EXPECT_EQ(h.get<Text>("Canvas/Nick/Ad").text, " Ayşe");
    const std::string own = "1. Ayşe - 42" + texts::yazi("social", "own_row");
    EXPECT_TRUE(framesUntil(h, [&] { return h.get<Text>("Canvas/Board/Line1").text == own; }));
    EXPECT_TRUE(h.logged("Upload Successful"));
}

TEST_F(LeaderBoardScene, NoServerSaysSoOnTheBoard) {
    pointLeaderboardAt(closedPortBase());
    h.loadScene("LeaderBoard");
    h.frames(1);
    ASSERT_TRUE(settle(h, web));
    EXPECT_EQ(h.get<Text>("Canvas/Board/Status").text, texts::yazi("social", "board_no_reply"));
    EXPECT_EQ(h.get<Text>("Canvas/Board/Line1").text, "1. ");
}

// The board with ten rows, the player's among them, kept in build/screens at both sizes.
TEST(LeaderBoardScreens, TenRowsWithThePlayersMarked) {
    for (auto [w, hh] : {std::pair{1280, 720}, std::pair{800, 600}}) {
        TempDir dir;
        LocalLeaderboard lb(dir.path);
        HarnessOptions o;
        o.width = w;
        o.height = hh;
        Harness h(o);
        WebClient web{h.engine(), shortWebLimits()};
        pointLeaderboardAt(lb.base());
        const char* names[] = {"Mehmet", "Zeynep", "Can", "Ayşe", "Elif", "Mustafa", "İrem", "Oğuz", "Şule", "Gökhan"};
        keys::NickName.set("Ayşe");
        keys::AltinToplam.set(789);
        h.loadScene("LeaderBoard");
        h.frames(1);
        for (int i = 0; i < 10; ++i)
            if (std::string(names[i]) != "Ayşe") {
                Highscores::AddNewHighscore(names[i], 900 - i * 37);
                ASSERT_TRUE(settle(h, web));
            }
        ASSERT_TRUE(framesUntil(
            h, [&] { return h.get<Text>("Canvas/Board/Line10").text == "10. Gökhan - 567"; }, 15));
        EXPECT_EQ(h.get<Text>("Canvas/Board/Line4").text, "4. Ayşe - 789" + texts::yazi("social", "own_row"));
        h.frames(2);
        std::filesystem::create_directories(PZ_BINARY_DIR "/screens");
        const std::string png =
            PZ_BINARY_DIR "/screens/leaderboard_own_row_" + std::to_string(w) + "x" + std::to_string(hh) + ".png";
        Renderer::current()->screenshot(png);
        EXPECT_GT(std::filesystem::file_size(png), 5000u);
    }
}

}  // namespace
