// The web leaderboard client against real HTTP servers on loopback.
#include <gtest/gtest.h>

#include <httplib.h>

#include <optional>

#include "core/save_keys.h"
#include "core/text_table.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "social/display_highscores.h"
#include "social/highscores.h"
#include "social/nickname.h"
#include "tests/social/lb_peers.h"

using namespace pz;
using namespace pz::test;

namespace {

class LeaderboardTest : public ::testing::Test {
  protected:
    // The peers outlive the web client, so its kept-alive connections close first.
    TempDir dir;
    std::optional<LocalLeaderboard> lb;
    std::optional<CannedServer> srv;
    std::optional<SilentPeer> peer;
    Harness h;
    WebClient web{h.engine(), shortWebLimits()};
    std::vector<Text*> lines;
    Highscores* hs = nullptr;
    DisplayHighscores* display = nullptr;

    /// The leaderboard screen: Highscores and DisplayHighscores on one entity, `n` text lines.
    void buildBoard(int n, bool withNickAlma = false) {
        Entity& board = h.engine().createEntity("Board");
        for (int i = 0; i < n; ++i)
            lines.push_back(&h.engine().createEntity("Line" + std::to_string(i), &board).addComponent<Text>());
        hs = &board.addComponent<Highscores>();
        display = &board.addComponent<DisplayHighscores>();
        for (Text* t : lines) display->highscoreFields.push_back(Ref<Text>(t));
        if (withNickAlma) {
            Entity& nick = h.engine().createEntity("Nick");
            nick.addComponent<NickAlma>().NickNameAd = &h.engine().createEntity("Ad", &nick).addComponent<Text>();
        }
    }
    std::vector<std::string> shown() const {
        std::vector<std::string> out;
        for (Text* t : lines) out.push_back(t->text);
        return out;
    }
    bool logHasSecret() const {
        for (auto& l : Log::lines())
            if (l.find(kPrivateCode) != std::string::npos) return true;
        return false;
    }
};

TEST_F(LeaderboardTest, SubmittedNicknameAndGoldComeBackInTheRanking) {
    lb.emplace(dir.path);
    pointLeaderboardAt(lb->base());
    keys::NickName.set("Ayşe Kaya");
    keys::AltinToplam.set(250);
    buildBoard(3, /*withNickAlma=*/true);
    h.frames(1);
    EXPECT_EQ(shown(), (std::vector<std::string>{"1. Loading...", "2. Loading...", "3. Loading..."}));

    // The player's own row is marked.
    const std::string own = "1. Ayşe Kaya - 250" + texts::yazi("social", "own_row");
    ASSERT_TRUE(framesUntil(h, [&] { return lines[0]->text == own; }));
    EXPECT_TRUE(h.logged("Upload Successful"));
    EXPECT_TRUE(h.logged("Ayşe Kaya: 250"));
    EXPECT_EQ(h.get<Text>("Nick/Ad").text, " Ayşe Kaya");
    EXPECT_FALSE(logHasSecret());
    EXPECT_EQ(hs->submitAddress("Ayşe Kaya", 250), lb->base() + "/lb/" + kPrivateCode + "/add/Ay%C5%9Fe%20Kaya/250");
}

TEST_F(LeaderboardTest, TwoEntriesWithFurtherFieldsOnThreeLines) {
    lb.emplace(dir.path);
    pointLeaderboardAt(lb->base());
    buildBoard(3);
    h.frames(1);
    ASSERT_TRUE(settle(h, web));
    Highscores::AddNewHighscore("anna", 250);
    ASSERT_TRUE(settle(h, web));
    Highscores::AddNewHighscore("bob", 120);
    ASSERT_TRUE(settle(h, web));
    // The server's lines carry seconds, text and date after the score.
    EXPECT_EQ(shown(), (std::vector<std::string>{"1. anna - 250", "2. bob - 120", "3. "}));
    ASSERT_EQ(hs->highscoresList.size(), 2u);
}

TEST_F(LeaderboardTest, RepliesAreParsedLineByLine) {
    srv.emplace();
    pointLeaderboardAt(srv->base());
    buildBoard(4);
    h.frames(1);
    ASSERT_TRUE(settle(h, web));
    struct Case {
        const char* name;
        std::string body;
        std::vector<std::string> want;
    } cases[] = {
        {"blank lines between entries",
         "anna|250|0||\n\n\nbob|120\n\n",
         {"1. anna - 250", "2. bob - 120", "3. ", "4. "}},
        {"empty reply", "", {"1. ", "2. ", "3. ", "4. "}},
        {"last line without line feed", "anna|250\nbob|120", {"1. anna - 250", "2. bob - 120", "3. ", "4. "}},
        {"bad lines skipped, ranks stay consecutive",
         "anna|250\nno separator\ncem|12x\n|\ndeniz|-3|x\nemre|99999999999\nfatma|7\n",
         {"1. anna - 250", "2. fatma - 7", "3. ", "4. "}},
        {"carriage returns", "anna|250\r\nbob|120\r\n", {"1. anna - 250", "2. bob - 120", "3. ", "4. "}},
        // Nothing but rows the server would refuse: not a ranking, the last one stays.
        {"control characters in every name",
         "ev\x1b[2Je|5\nab\u202E"
         "cd|4\n",
         {"1. anna - 250", "2. bob - 120", "3. ", "4. "}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        srv->setBody(c.body);
        hs->DownloadHighscores();
        ASSERT_TRUE(settle(h, web));
        EXPECT_EQ(shown(), c.want);
    }
    EXPECT_TRUE(h.logged("Highscores: 5 reply lines skipped (first: line 2, no \"|\" between name and score)"));
    EXPECT_TRUE(h.logged("fatma: 7"));
    EXPECT_TRUE(
        h.logged("Error Downloading: the reply is not a ranking; Highscores: 2 reply lines skipped "
                 "(first: line 1, the name contains a control or invisible character)"));
    EXPECT_FALSE(h.logged("\x1b"));
}

TEST_F(LeaderboardTest, EachShownRowIsLoggedAndARefusedLineOnlyWhenThereIsOne) {
    srv.emplace();
    pointLeaderboardAt(srv->base());
    buildBoard(2);
    h.frames(1);
    ASSERT_TRUE(settle(h, web));
    const struct {
        const char* body;
        std::vector<std::string> logged;  // every line the download added
    } cases[] = {
        {"anna|250\nbob|120\ncem|5\n", {"anna: 250", "bob: 120"}},  // the board shows two
        {"anna|250\nno separator\n",
         {"anna: 250", "Highscores: 1 reply lines skipped (first: line 2, no \"|\" between name and score)"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        srv->setBody(c.body);
        const size_t before = Log::lines().size();
        hs->DownloadHighscores();
        ASSERT_TRUE(settle(h, web));
        EXPECT_EQ(
            std::vector<std::string>(Log::lines().begin() + static_cast<std::ptrdiff_t>(before), Log::lines().end()),
            c.logged);
    }
}

TEST_F(LeaderboardTest, ServerDownIsLoggedAndTheScreenKeepsItsLines) {
    lb.emplace(dir.path);
    pointLeaderboardAt(lb->base());
    buildBoard(2);
    h.frames(1);
    Highscores::AddNewHighscore("anna", 250);
    ASSERT_TRUE(settle(h, web));
    ASSERT_EQ(shown(), (std::vector<std::string>{"1. anna - 250", "2. "}));

    lb->stop();
    Log::clear();
    Highscores::AddNewHighscore("bob", 999);
    hs->DownloadHighscores();
    ASSERT_TRUE(settle(h, web));
    EXPECT_TRUE(h.logged("Error uploading: "));
    EXPECT_TRUE(h.logged("Error Downloading: "));
    EXPECT_FALSE(h.logged("Upload Successful"));
    EXPECT_EQ(shown(), (std::vector<std::string>{"1. anna - 250", "2. "}));
    EXPECT_EQ(hs->highscoresList.size(), 1u);
    EXPECT_FALSE(logHasSecret());
}

TEST_F(LeaderboardTest, NoServerAtAllSaysSoInsteadOfLoading) {
    pointLeaderboardAt(closedPortBase());
    buildBoard(2);
    h.frames(1);
    ASSERT_TRUE(settle(h, web));
    EXPECT_TRUE(h.logged("Error Downloading: "));
    // A board without a status line gives the error on its first line.
    EXPECT_EQ(shown(), (std::vector<std::string>{texts::yazi("social", "board_no_reply"), "2. "}));
}

TEST_F(LeaderboardTest, RankingIsDownloadedAgainEveryThirtySeconds) {
    srv.emplace();
    srv->setBody("anna|250\n");
    pointLeaderboardAt(srv->base());
    buildBoard(2);
    h.frames(1);
    ASSERT_TRUE(settle(h, web));
    EXPECT_EQ(srv->hits, 1);
    EXPECT_EQ(lines[0]->text, "1. anna - 250");

    srv->setBody("bob|400\nanna|250\n");
    h.seconds(29);
    ASSERT_TRUE(settle(h, web));
    EXPECT_EQ(srv->hits, 1);
    EXPECT_EQ(lines[0]->text, "1. anna - 250");
    h.seconds(1.5f);
    ASSERT_TRUE(settle(h, web));
    EXPECT_EQ(srv->hits, 2);
    EXPECT_EQ(shown(), (std::vector<std::string>{"1. bob - 400", "2. anna - 250"}));
}

TEST_F(LeaderboardTest, PeerThatNeverAnswersIsGivenUp) {
    peer.emplace();
    pointLeaderboardAt(peer->base());
    buildBoard(2);
    h.frames(1);
    EXPECT_EQ(web.activeCount(), 1u);
    // Real time runs out before 30 s of frames pass, so no refresh joins in.
    ASSERT_TRUE(framesUntil(
        h, [&] { return h.logged("Error Downloading: "); }, 10));
    EXPECT_EQ(shown(), (std::vector<std::string>{texts::yazi("social", "board_no_reply"), "2. "}));
}

TEST_F(LeaderboardTest, MissingCodesAreReportedWithoutARequest) {
    lb.emplace(dir.path);
    pointLeaderboardAt(lb->base());
    Settings::set("privateCode", "");
    Settings::set("publicCode", "");
    buildBoard(1);
    h.frames(1);
    Highscores::AddNewHighscore("anna", 1);
    EXPECT_EQ(web.activeCount(), 0u);
    EXPECT_TRUE(h.logged("Error uploading: no private code (setting privateCode or PZ_PRIVATE_CODE)"));
    EXPECT_TRUE(h.logged("Error Downloading: no public code (setting publicCode)"));
}

TEST_F(LeaderboardTest, SubmissionWithoutALeaderboardOnScreenIsDropped) {
    lb.emplace(dir.path);
    pointLeaderboardAt(lb->base());
    buildBoard(1);
    h.frames(1);
    ASSERT_TRUE(settle(h, web));
    h.engine().destroy(h.at("Board"));
    h.frames(1);
    EXPECT_FALSE(Highscores::instance.alive());
    Highscores::AddNewHighscore("anna", 1);
    EXPECT_EQ(web.activeCount(), 0u);
}

}  // namespace
