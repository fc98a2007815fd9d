// FormatHighscores on random and mutated replies: never a crash, and what it keeps is sound.
#include <gtest/gtest.h>

#include <charconv>
#include <random>
#include <string>

#include "platform/engine/log.h"
#include "social/highscores.h"

namespace {

// What a reply line must look like to be kept: "name|score[|more]" with a decimal int score.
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
        int v;
        auto [end, ec] = std::from_chars(score.data(), score.data() + score.size(), v);
        if (!score.empty() && ec == std::errc() && end == score.data() + score.size()) ++good;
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
        hs.FormatHighscores(reply);
        ASSERT_EQ(hs.highscoresList.size(), countGoodLines(reply)) << "reply: " << testing::PrintToString(reply);
        for (auto& e : hs.highscoresList) {
            ASSERT_EQ(e.username.find('\n'), std::string::npos);
            ASSERT_EQ(e.username.find('|'), std::string::npos);
        }
        pz::Log::clear();
    }
}

TEST(FormatHighscores, HugeReplyKeepsEveryGoodLineAndLogsFewProblems) {
    pz::Log::setQuiet(true);
    pz::Log::clear();
    std::string reply;
    for (int i = 0; i < 50000; ++i)
        reply += i % 2 ? "player" + std::to_string(i) + "|" + std::to_string(i) + "\n" : "junk\n";
    reply += std::string(1 << 20, 'x');  // one endless line with no separator
    Highscores hs;
    hs.FormatHighscores(reply);
    ASSERT_EQ(hs.highscoresList.size(), 25000u);
    EXPECT_EQ(hs.highscoresList[0].username, "player1");
    EXPECT_EQ(hs.highscoresList.back().score, 49999);
    EXPECT_TRUE(pz::Log::contains("Highscores: 25001 reply lines skipped in all"));
}

}  // namespace
