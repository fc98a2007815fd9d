// FormatHighscores on random and mutated replies: never a crash, and it keeps exactly the rows
// the leaderboard server's own rules allow.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "name_rules.h"
#include "platform/engine/log.h"
#include "social/highscores.h"

namespace {

// What a reply line must look like to be kept: "name|score[|more]" with a name and a score the
// server would store.
size_t countGoodLines(const std::string& reply) {
    size_t good = 0, pos = 0;
    while (pos <= reply.size()) {
        size_t nl = reply.find('\n', pos);
        std::string line = reply.substr(pos, nl == std::string::npos ? std::string::npos : nl - pos);
        pos = nl == std::string::npos ? reply.size() + 1 : nl + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        size_t bar = line.find('|');
        if (bar == std::string::npos) continue;
        std::string score = line.substr(bar + 1, line.find('|', bar + 1) - bar - 1);
        if (pz::nameProblem(line.substr(0, bar)).empty() && pz::parseScore(score)) ++good;
    }
    return good;
}

std::string randomReply(std::mt19937& rng) {
    static const char chars[] = "ab|\n\r0123456789-+ \xc5\x9f\0\xff";
    static const std::string alphabet(chars, sizeof chars - 1);
    std::string s;
    int n = std::uniform_int_distribution<int>(0, 200)(rng);
    for (int i = 0; i < n; ++i) s += alphabet[std::uniform_int_distribution<size_t>(0, alphabet.size() - 1)(rng)];
    return s;
}

std::string mutate(std::string s, std::mt19937& rng) {
    int edits = std::uniform_int_distribution<int>(1, 8)(rng);
    for (int i = 0; i < edits; ++i) {
        size_t at = s.empty() ? 0 : std::uniform_int_distribution<size_t>(0, s.size() - 1)(rng);
        switch (std::uniform_int_distribution<int>(0, 3)(rng)) {
        case 0:
            if (!s.empty()) s.erase(at, 1);
            break;
        case 1:
            s.insert(at, 1, static_cast<char>(rng()));
            break;
        case 2:
            s.insert(at, "|");
            break;
        default:
            s.insert(at, "\n");
            break;
        }
    }
    return s;
}

TEST(FormatHighscores, RandomAndMutatedRepliesNeverBreakIt) {
    pz::Log::setQuiet(true);
    std::mt19937 rng(12345);
    const std::string good = "anna|250|0|x|2024-01-01\nbob|120|0||\n\ncem|-7\n";
    Highscores hs;
    for (int i = 0; i < 4000; ++i) {
        std::string reply = i % 2 ? randomReply(rng) : mutate(good, rng);
        const size_t before = hs.highscoresList.size();
        const ReplySummary r = hs.FormatHighscores(reply);
        ASSERT_EQ(size_t(r.rows), countGoodLines(reply)) << "reply: " << testing::PrintToString(reply);
        // A reply with no row at all but lines that are not rows leaves the last list alone.
        ASSERT_EQ(hs.highscoresList.size(), r.broken() ? before : size_t(r.rows));
        for (auto& e : hs.highscoresList) {
            ASSERT_EQ(e.username.find('\n'), std::string::npos);
            ASSERT_EQ(e.username.find('|'), std::string::npos);
        }
        pz::Log::clear();
    }
}

TEST(FormatHighscores, HugeReplyKeepsEveryGoodLineAndLogsNothingItself) {
    pz::Log::setQuiet(true);
    pz::Log::clear();
    std::string reply;
    for (int i = 0; i < 50000; ++i)
        reply += i % 2 ? "player" + std::to_string(i) + "|" + std::to_string(i) + "\n" : "junk\n";
    reply += std::string(1 << 20, 'x');  // one endless line with no separator
    Highscores hs;
    const ReplySummary r = hs.FormatHighscores(reply);
    ASSERT_EQ(hs.highscoresList.size(), 25000u);
    EXPECT_EQ(hs.highscoresList[0].username, "player1");
    EXPECT_EQ(hs.highscoresList.back().score, 49999);
    EXPECT_EQ(r.skipped, 25001);
    EXPECT_EQ(r.firstSkippedLine, 1);
    // The download that called it writes the one line of the refresh.
    EXPECT_TRUE(pz::Log::lines().empty());
}

TEST(FormatHighscores, NameAndScoreRulesAreTheServers) {
    const std::string names[] = {"anna",
                                 "Ayşe Kaya",
                                 "",
                                 " ",
                                 "a|b",
                                 std::string("nul\0x", 5),
                                 "tab\tx",
                                 "del\x7f",
                                 "c1\xc2\x85",
                                 "bidi\u202Eevil",
                                 "zw\u200Bj",
                                 "iso\u2066x",
                                 "bom\uFEFF",
                                 "sep\u2028x",
                                 "tag\U000E0041",
                                 "nonchar\uFFFF",
                                 "bad\xff",
                                 "over\xc0\xaf",
                                 "cut\xe2\x82",
                                 "sur\xed\xa0\x80",
                                 std::string(32, 'a'),
                                 std::string(33, 'a'),
                                 "ŞşĞğİıÖöÜüÇç" + std::string(20, 'x'),
                                 "ŞşĞğİıÖöÜüÇç" + std::string(21, 'x'),
                                 "emoji😀"};
    for (const std::string& n : names) {
        SCOPED_TRACE(testing::PrintToString(n));
        EXPECT_EQ(boardNameProblem(n).empty(), pz::nameProblem(n).empty()) << boardNameProblem(n);
    }
    const char* scores[] = {"0",   "7",  "007", "2147483647", "2147483648", "-1",          "+5",
                            "1e3", " 5", "5 ",  "",           "12x",        "99999999999", "0000000001"};
    for (const char* sc : scores) {
        SCOPED_TRACE(sc);
        const auto server = pz::parseScore(sc);
        const auto game = boardScore(sc);
        ASSERT_EQ(game.has_value(), server.has_value());
        if (game) {
            EXPECT_EQ(*game, *server);
        }
    }
}

}  // namespace
