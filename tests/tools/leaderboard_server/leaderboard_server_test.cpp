#include "leaderboard_server.h"
#include "name_rules.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <fstream>
#include <functional>
#include <memory>
#include <mutex>

#include "redis_process.h"
#include "test_helpers.h"

namespace {

using lbtest::escape;
using lbtest::kPrivate;
using lbtest::kPublic;

enum class Backend { sqlite, redis };

// Every protocol case runs against both stores and must give the same replies.
class LeaderboardServerTest : public ::testing::TestWithParam<Backend> {
  protected:
    void SetUp() override {
        if (GetParam() == Backend::redis) redis_ = std::make_unique<lbtest::RedisProcess>(dir_.file("redis"));
        startServer(1000.0);
    }

    void startServer(double rate, const std::function<void(pz::LeaderboardConfig&)>& adjust = {}) {
        server_.reset();
        pz::LeaderboardConfig config;
        if (redis_) {
            config.redisUrl = redis_->url();
        } else {
            config.dbPath = dir_.file("scores.db");
        }
        config.privateCode = kPrivate;
        config.publicCode = kPublic;
        config.rate = rate;
        config.burst = rate * 2;
        if (adjust) adjust(config);
        server_ = std::make_unique<pz::LeaderboardServer>(config);
        port_ = server_->start();
        client_ = std::make_unique<httplib::Client>("127.0.0.1", port_);
        client_->set_url_encode(false);  // paths are escaped here, as the game does
    }

    httplib::Result get(const std::string& path) { return client_->Get(path.c_str()); }

    int add(const std::string& name, const std::string& score, const std::string& code = kPrivate) {
        auto r = get("/lb/" + code + "/add/" + escape(name) + "/" + score);
        return r ? r->status : -1;
    }

    std::vector<lbtest::Line> ranking() {
        auto r = get(std::string("/lb/") + kPublic + "/pipe/");
        EXPECT_TRUE(r && r->status == 200);
        return r ? lbtest::parsePipe(r->body) : std::vector<lbtest::Line>{};
    }

    // "name score" for each line, the two fields the game reads.
    std::vector<std::string> names() {
        std::vector<std::string> out;
        for (const auto& l : ranking()) out.push_back(l.fields.at(0) + " " + l.fields.at(1));
        return out;
    }

    lbtest::ScratchDir dir_;
    std::unique_ptr<lbtest::RedisProcess> redis_;
    std::unique_ptr<pz::LeaderboardServer> server_;
    std::unique_ptr<httplib::Client> client_;
    int port_ = 0;
};

TEST_P(LeaderboardServerTest, HealthAnswersOk) {
    auto r = get("/health");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 200);
    EXPECT_EQ(r->body, "OK");
}

TEST_P(LeaderboardServerTest, WrongCodesAreRefused) {
    EXPECT_EQ(add("anna", "10", "nope"), 403);
    EXPECT_EQ(add("anna", "10", kPublic), 403);  // the read code cannot write
    for (const std::string& code : {std::string("nope"), std::string(kPrivate)}) {
        auto r = get("/lb/" + code + "/pipe/");
        ASSERT_TRUE(r);
        EXPECT_EQ(r->status, 403) << code;
        EXPECT_EQ(r->body.find(kPrivate), std::string::npos);
    }
    EXPECT_TRUE(ranking().empty());
}

TEST_P(LeaderboardServerTest, BadNamesAndScoresAreRefusedAndNothingIsStored) {
    struct Case {
        std::string rawName;  // already escaped
        std::string score;
    };
    std::string turkish33;
    for (int i = 0; i < 33; ++i) turkish33 += "ş";
    const Case cases[] = {
        {escape("a|b"), "1"},
        {escape("a\nb"), "1"},
        {escape("a\rb"), "1"},
        {escape(std::string(33, 'x')), "1"},
        {escape(turkish33), "1"},
        {"", "1"},
        {"bad%zz", "1"},
        {"%FF%FE", "1"},
        {"a%00b", "1"},                            // NUL
        {escape("\x1b[2J"), "1"},                  // ESC
        {escape("a\tb"), "1"},                     // TAB
        {escape("evil\xE2\x80\xAEgnp.exe"), "1"},  // right-to-left override
        {escape("a\xE2\x80\xA8"
                "b"),
         "1"},  // line separator
        {escape("a\xE2\x80\xA9"
                "b"),
         "1"},  // paragraph separator
        {escape(std::string(2000, 'x')), "1"},
        {"%20%20%20", "1"},  // nothing left after trimming
        {"anna", "12a"},
        {"anna", ""},
        {"anna", "1.5"},
        {"anna", "+5"},
        {"anna", "-12"},
        {"anna", "2147483648"},
        {"anna", "9223372036854775807"},
        {"anna", "99999999999999999999"},
    };
    for (const Case& c : cases) {
        auto r = get(std::string("/lb/") + kPrivate + "/add/" + c.rawName + "/" + c.score);
        ASSERT_TRUE(r) << c.rawName.substr(0, 40);
        EXPECT_EQ(r->status, 400) << "name " << c.rawName.substr(0, 40) << " score " << c.score;
    }
    EXPECT_TRUE(ranking().empty());
    // The limits themselves are fine, and names are stored trimmed.
    EXPECT_EQ(add(std::string(32, 'x'), "0"), 200);
    EXPECT_EQ(add(turkish33.substr(2), "2147483647"), 200);
    EXPECT_EQ(add("  anna  ", "5"), 200);
    EXPECT_EQ(add("anna", "4"), 200);  // the same player: the best of the two stays
    EXPECT_EQ(names(),
              (std::vector<std::string>{turkish33.substr(2) + " 2147483647", "anna 5", std::string(32, 'x') + " 0"}));
}

TEST_P(LeaderboardServerTest, RefusedNamesAreLoggedWithControlCharactersEscaped) {
    std::vector<std::string> lines;
    std::mutex m;
    startServer(1000.0, [&](pz::LeaderboardConfig& c) {
        c.log = [&](std::string_view line) {
            std::lock_guard lock(m);
            lines.emplace_back(line);
        };
    });
    EXPECT_EQ(add("\x1b[2Jboss\x1b]0;owned\x07", "1"), 400);
    EXPECT_EQ(add("anna", "1\x1b[2J"), 400);
    std::lock_guard lock(m);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("\\x1B[2Jboss\\x1B]0;owned\\x07"), std::string::npos) << lines[0];
    for (const std::string& l : lines) {
        for (unsigned char c : l) EXPECT_GE(c, 0x20) << l;
    }
}

TEST_P(LeaderboardServerTest, RankingReplyHoldsTheTopLinesOnly) {
    startServer(1000.0, [](pz::LeaderboardConfig& c) { c.topN = 3; });
    for (int i = 1; i <= 6; ++i) EXPECT_EQ(add("p" + std::to_string(i), std::to_string(i * 10)), 200);
    EXPECT_EQ(names(), (std::vector<std::string>{"p6 60", "p5 50", "p4 40"}));
    EXPECT_EQ(pz::LeaderboardConfig{}.topN, 100u);
}

TEST(LeaderboardServerConfig, TheLongestRankingFitsTheGamesReplyLimit) {
    pz::ScoreEntry widest{std::string(32 * 4, 'x'), 2147483647, 0, "", "2024-01-01 00:00:00"};
    for (int i = 0; i < 32; ++i) widest.name.replace(i * 4, 4, "\xF0\x9F\x98\x80");
    EXPECT_EQ(pz::utf8CodePoints(widest.name), 32u);
    EXPECT_LT(pz::pipeLine(widest).size() * pz::kMaxTopN, std::size_t{1} << 20);
    lbtest::ScratchDir dir;
    pz::LeaderboardConfig config;
    config.dbPath = dir.file("scores.db");
    config.privateCode = kPrivate;
    config.publicCode = kPublic;
    config.topN = pz::kMaxTopN + 1;
    EXPECT_THROW(pz::LeaderboardServer{config}, std::runtime_error);
}

TEST_P(LeaderboardServerTest, HeadNeverWrites) {
    const std::string addPath = std::string("/lb/") + kPrivate + "/add/anna/10";
    const struct {
        std::string path;
        int status;
    } cases[] = {{addPath, 405}, {std::string("/lb/") + kPublic + "/pipe/", 200}, {"/health", 200}};
    for (const auto& c : cases) {
        auto r = client_->Head(c.path.c_str());
        ASSERT_TRUE(r) << c.path;
        EXPECT_EQ(r->status, c.status) << c.path;
    }
    EXPECT_TRUE(ranking().empty());
}

TEST_P(LeaderboardServerTest, KeepsEachNamesBestScore) {
    EXPECT_EQ(add("bob", "100"), 200);
    EXPECT_EQ(add("bob", "50"), 200);
    EXPECT_EQ(names(), std::vector<std::string>{"bob 100"});
    EXPECT_EQ(add("bob", "150"), 200);
    EXPECT_EQ(names(), std::vector<std::string>{"bob 150"});
}

TEST_P(LeaderboardServerTest, RanksBestFirstAndEqualScoresByName) {
    add("bob", "120");
    add("cem", "250");
    add("anna", "250");
    add("dilek", "5");
    add("dilek", "250");
    add("Zeki", "250");  // byte order: capitals first
    add("emre", "0");
    EXPECT_EQ(names(), (std::vector<std::string>{"Zeki 250", "anna 250", "cem 250", "dilek 250", "bob 120", "emre 0"}));
}

TEST_P(LeaderboardServerTest, PipeLinesCarryTheExtraFieldsAndEndInLineFeeds) {
    add("anna", "250");
    add("bob", "120");
    for (const std::string path : {"/pipe/", "/pipe"}) {
        auto r = get(std::string("/lb/") + kPublic + path);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->status, 200);
        ASSERT_FALSE(r->body.empty());
        EXPECT_EQ(r->body.back(), '\n');
        const auto lines = lbtest::parsePipe(r->body);
        ASSERT_EQ(lines.size(), 2u);
        // name|score|seconds|text|date
        ASSERT_EQ(lines[0].fields.size(), 5u);
        EXPECT_EQ(lines[0].fields[0], "anna");
        EXPECT_EQ(lines[0].fields[1], "250");
        EXPECT_EQ(lines[0].fields[2], "0");
        EXPECT_EQ(lines[0].fields[4].size(), std::string("2024-01-01 00:00:00").size());
    }
}

TEST_P(LeaderboardServerTest, TurkishAndEscapedNamesRoundTrip) {
    EXPECT_EQ(add("Ayşe Yılmaz", "300"), 200);
    EXPECT_EQ(add("a/b+c d%", "20"), 200);  // an escaped "/" stays inside the name
    EXPECT_EQ(names(), (std::vector<std::string>{"Ayşe Yılmaz 300", "a/b+c d% 20"}));
}

TEST_P(LeaderboardServerTest, UnknownPathsAreNotFound) {
    for (const std::string& path : std::vector<std::string>{"/", "/lb/", std::string("/lb/") + kPrivate + "/add/anna",
                                                            std::string("/lb/") + kPrivate + "/add/anna/1/2",
                                                            std::string("/lb/") + kPublic + "/json"}) {
        auto r = get(path);
        ASSERT_TRUE(r) << path;
        EXPECT_EQ(r->status, 404) << path;
    }
}

TEST_P(LeaderboardServerTest, RateBoundAnswers429ButHealthStillAnswers) {
    startServer(1.0);  // 1 request a second, bursts of 2
    int ok = 0, limited = 0;
    for (int i = 0; i < 10; ++i) {
        auto r = get(std::string("/lb/") + kPublic + "/pipe/");
        ASSERT_TRUE(r);
        if (r->status == 200) ++ok;
        if (r->status == 429) {
            ++limited;
            EXPECT_EQ(r->get_header_value("Retry-After"), "1");
        }
    }
    EXPECT_GE(ok, 1);
    EXPECT_GE(limited, 1);
    EXPECT_EQ(ok + limited, 10);
    // The connectivity probe is not counted: a busy address is not offline.
    for (int i = 0; i < 10; ++i) {
        auto r = get("/health");
        ASSERT_TRUE(r);
        EXPECT_EQ(r->status, 200);
    }
}

TEST_P(LeaderboardServerTest, ScoresSurviveARestartOnTheSameFile) {
    add("anna", "250");
    add("Ayşe Yılmaz", "300");
    server_->stop();
    startServer(1000.0);
    EXPECT_EQ(names(), (std::vector<std::string>{"Ayşe Yılmaz 300", "anna 250"}));
    add("anna", "100");  // still below the kept best
    EXPECT_EQ(names(), (std::vector<std::string>{"Ayşe Yılmaz 300", "anna 250"}));
}

INSTANTIATE_TEST_SUITE_P(Backends, LeaderboardServerTest, ::testing::Values(Backend::sqlite, Backend::redis),
                         [](const auto& info) { return info.param == Backend::redis ? "Redis" : "Sqlite"; });

TEST(LeaderboardServerConfig, DamagedDatabaseIsAClearErrorAndIsLeftAlone) {
    lbtest::ScratchDir dir;
    const std::string path = dir.file("scores.db");
    const std::string junk(4096, 'x');
    std::ofstream(path, std::ios::binary) << junk;
    pz::LeaderboardConfig config;
    config.dbPath = path;
    config.privateCode = kPrivate;
    config.publicCode = kPublic;
    try {
        pz::LeaderboardServer server(config);
        FAIL() << "opened a damaged database";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
    }
    std::ifstream in(path, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), junk);
}

}  // namespace
