// The leaderboard screen against a hostile or broken server: every reply behaviour ends in
// either a ranking of rows the server's own rules allow or a clear error on the board, the last
// good rows kept; each refresh writes one log line.
#include <gtest/gtest.h>

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/save_keys.h"
#include "core/text_table.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/time.h"
#include "social/display_highscores.h"
#include "social/highscores.h"
#include "tests/social/lb_peers.h"

using namespace pz;
using namespace pz::test;

namespace {

enum class Reply {
    good,       // "anna|250" then "bob|120"
    mixed,      // good rows among control characters, negative scores and bad UTF-8
    thousands,  // 10,000 rows
    empty,      // 200 with no body: an empty ranking
    html,       // 200 with a web page
    binary,     // 200 with noise
    onlyBad,    // 200 with rows the server could never have written
    oneLine,    // 200 with half a megabyte and no line feed
    nulName,    // a name with a NUL byte among good rows
    status500,  // an error status with a ranking-looking body
    status404,
    tooBig,        // more than the client's reply cap
    cutShort,      // Content-Length promises more than comes
    drip,          // a byte now and then, for ever
    silent,        // accepts and never answers
    redirectLoop,  // redirects to itself
    redirectFile,  // redirects to a file:// address
};

/// Answers the download request as told.
class HostileServer {
  public:
    HostileServer() {
        http_.Get(".*", [this](const httplib::Request& req, httplib::Response& res) { answer(req, res); });
        port_ = http_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { http_.listen_after_bind(); });
    }
    ~HostileServer() {
        stopping_ = true;
        http_.stop();
        thread_.join();
    }
    std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }
    std::atomic<Reply> reply{Reply::good};

  private:
    void answer(const httplib::Request& req, httplib::Response& res) {
        switch (reply.load()) {
        case Reply::good:
            return res.set_content("anna|250|0||\nbob|120|0||\n", "text/plain");
        case Reply::mixed:
            // The web client mends bad UTF-8 with U+FFFD before anyone reads the reply.
            return res.set_content(std::string("ev\x1b[2Je|5\ncem|-7\nab\xe2\x80\xae"
                                               "cd|4\nzeynep|90\n") +
                                       "bad\xff|3\n" + std::string(40, 'x') + "|9\nemre|99999999999\nfatma|7\n",
                                   "text/plain");
        case Reply::thousands: {
            std::string body;
            for (int i = 0; i < 10000; ++i) body += "p" + std::to_string(i) + "|" + std::to_string(10000 - i) + "\n";
            return res.set_content(body, "text/plain");
        }
        case Reply::empty:
            return res.set_content("", "text/plain");
        case Reply::html:
            return res.set_content("<html>\n<body>Service Unavailable</body>\n</html>\n", "text/html");
        case Reply::binary: {
            std::string noise;
            for (int i = 0; i < 4000; ++i) noise += static_cast<char>((i * 7919) % 256);
            return res.set_content(noise, "application/octet-stream");
        }
        case Reply::onlyBad:
            return res.set_content("\x07\x07|1\nneg|-5\n|3\n", "text/plain");
        case Reply::oneLine:
            return res.set_content(std::string(500000, 'z'), "text/plain");
        case Reply::nulName:
            return res.set_content(std::string("ca\0n|40\nbob|120\n", 16), "text/plain");
        case Reply::status500:
            res.status = 500;
            return res.set_content("anna|250\n", "text/plain");
        case Reply::status404:
            res.status = 404;
            return res.set_content("not found\n", "text/plain");
        case Reply::tooBig:
            return res.set_content(std::string(3 << 20, 'a') + "|1\n", "text/plain");
        case Reply::cutShort:
            res.set_content_provider(100000, "text/plain", [](size_t, size_t, httplib::DataSink& sink) {
                sink.write("anna|250\n", 9);
                return false;  // and the connection closes
            });
            return;
        case Reply::drip:
            res.set_chunked_content_provider("text/plain", [this](size_t, httplib::DataSink& sink) {
                std::this_thread::sleep_for(std::chrono::milliseconds(700));
                return !stopping_ && sink.write("a", 1);
            });
            return;
        case Reply::silent:
            while (!stopping_) std::this_thread::sleep_for(std::chrono::milliseconds(20));
            return;
        case Reply::redirectLoop:
            return res.set_redirect(req.path);
        case Reply::redirectFile:
            return res.set_redirect("file:///etc/passwd");
        }
    }

    httplib::Server http_;
    std::thread thread_;
    std::atomic<bool> stopping_{false};
    int port_ = -1;
};

constexpr int kRows = 4;

struct Board {
    std::vector<Text*> lines;
    Text* status = nullptr;
    Highscores* hs = nullptr;

    explicit Board(Engine& eng) {
        Entity& board = eng.createEntity("Board");
        for (int i = 0; i < kRows; ++i)
            lines.push_back(&eng.createEntity("Line" + std::to_string(i), &board).addComponent<Text>());
        status = &eng.createEntity("Status", &board).addComponent<Text>();
        hs = &board.addComponent<Highscores>();
        auto& d = board.addComponent<DisplayHighscores>();
        for (Text* t : lines) d.highscoreFields.push_back(Ref<Text>(t));
        d.statusText = status;
    }
    std::vector<std::string> shown() const {
        std::vector<std::string> out;
        for (Text* t : lines) out.push_back(t->text);
        return out;
    }
};

const std::vector<std::string> kGoodRows = {"1. anna - 250", "2. bob - 120", "3. ", "4. "};
const std::vector<std::string> kNoRows = {"1. ", "2. ", "3. ", "4. "};

struct Case {
    const char* name;
    Reply reply;
    std::vector<std::string> rows;  // after the refresh, the board having shown kGoodRows
    const char* status;             // the error's key in assets/text/social.json, or "" for none
};

class HostileBoard : public ::testing::Test {
  protected:
    std::optional<HostileServer> srv{std::in_place};
    Harness h;
    WebClient web{h.engine(), shortWebLimits()};
};

TEST_F(HostileBoard, EveryReplyEndsInFilteredRowsWithALineEachOrAClearErrorWithOneLogLine) {
    const Case cases[] = {
        {"good reply", Reply::good, kGoodRows, ""},
        {"rows mixed with what the server refuses",
         Reply::mixed,
         {"1. zeynep - 90", "2. bad\uFFFD - 3", "3. fatma - 7", "4. "},
         ""},
        {"ten thousand rows", Reply::thousands, {"1. p0 - 10000", "2. p1 - 9999", "3. p2 - 9998", "4. p3 - 9997"}, ""},
        {"empty ranking", Reply::empty, kNoRows, ""},
        {"web page", Reply::html, kGoodRows, "board_bad_reply"},
        {"noise", Reply::binary, kGoodRows, "board_bad_reply"},
        {"only rows the server refuses", Reply::onlyBad, kGoodRows, "board_bad_reply"},
        {"one endless line", Reply::oneLine, kGoodRows, "board_bad_reply"},
        {"a NUL in a name", Reply::nulName, {"1. bob - 120", "2. ", "3. ", "4. "}, ""},
        {"status 500", Reply::status500, kGoodRows, "board_no_reply"},
        {"status 404", Reply::status404, kGoodRows, "board_no_reply"},
        {"reply over the cap", Reply::tooBig, kGoodRows, "board_no_reply"},
        {"body cut short", Reply::cutShort, kGoodRows, "board_no_reply"},
        {"a byte now and then", Reply::drip, kGoodRows, "board_no_reply"},
        {"never answers", Reply::silent, kGoodRows, "board_no_reply"},
        {"redirect loop", Reply::redirectLoop, kGoodRows, "board_no_reply"},
        {"redirect to a file", Reply::redirectFile, kGoodRows, "board_no_reply"},
    };
    pointLeaderboardAt(srv->base());
    Board b(h.engine());
    h.frames(1);
    ASSERT_TRUE(settle(h, web));
    ASSERT_EQ(b.shown(), kGoodRows);
    // Game time stands still: the 30-second refresh stays out of the cases' slow replies.
    Time::timeScale = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the good ranking on screen.
        srv->reply = Reply::good;
        b.hs->DownloadHighscores();
        ASSERT_TRUE(settle(h, web));
        ASSERT_EQ(b.shown(), kGoodRows);

        srv->reply = c.reply;
        const size_t logged = Log::lines().size();
        b.hs->DownloadHighscores();
        ASSERT_TRUE(settle(h, web, 10));
        EXPECT_EQ(b.shown(), c.rows);
        const std::string want =
            *c.status ? texts::yazi("social", c.status) + " " + texts::yazi("social", "board_kept_rows") : "";
        EXPECT_EQ(b.status->text, want);
        // An error is one line; a ranking is a "name: score" line for each row
        // shown, then at most one line for the refused ones.
        const std::vector<std::string> got(Log::lines().begin() + static_cast<std::ptrdiff_t>(logged),
                                           Log::lines().end());
        std::vector<std::string> rows;
        for (const std::string& shownRow : b.shown()) {
            const auto dot = shownRow.find(". ");
            const auto dash = shownRow.rfind(" - ");
            if (dash == std::string::npos) continue;
            rows.push_back(shownRow.substr(dot + 2, dash - dot - 2) + ": " + shownRow.substr(dash + 3));
        }
        if (*c.status) {
            ASSERT_EQ(got.size(), 1u) << testing::PrintToString(got);
            EXPECT_EQ(got[0].rfind("Error Downloading: ", 0), 0u) << got[0];
        } else {
            ASSERT_GE(got.size(), rows.size()) << testing::PrintToString(got);
            ASSERT_LE(got.size(), rows.size() + 1) << testing::PrintToString(got);
            EXPECT_EQ(std::vector<std::string>(got.begin(), got.begin() + static_cast<std::ptrdiff_t>(rows.size())),
                      rows);
            if (got.size() > rows.size()) EXPECT_EQ(got.back().rfind("Highscores: ", 0), 0u) << got.back();
        }
        for (const std::string& line : got) {
            for (char ch : line) EXPECT_FALSE(static_cast<unsigned char>(ch) < 0x20) << line;
        }
    }
}

TEST_F(HostileBoard, AFirstDownloadThatFailsStopsSayingLoading) {
    srv->reply = Reply::html;
    pointLeaderboardAt(srv->base());
    Board b(h.engine());
    h.frames(1);
    EXPECT_EQ(b.shown()[0], "1. Loading...");
    ASSERT_TRUE(settle(h, web));
    EXPECT_EQ(b.shown(), kNoRows);
    EXPECT_EQ(b.status->text, texts::yazi("social", "board_bad_reply"));

    // The next refresh that works clears the error.
    srv->reply = Reply::good;
    h.seconds(DisplayHighscores::kRefreshSeconds + 0.5f);
    ASSERT_TRUE(settle(h, web));
    EXPECT_EQ(b.shown(), kGoodRows);
    EXPECT_EQ(b.status->text, "");
}

TEST_F(HostileBoard, ThePlayersOwnRowIsMarked) {
    keys::NickName.set("bob");
    pointLeaderboardAt(srv->base());
    Board b(h.engine());
    const Color plain = b.lines[1]->color;
    h.frames(1);
    ASSERT_TRUE(settle(h, web));
    EXPECT_EQ(b.shown()[0], "1. anna - 250");
    EXPECT_EQ(b.shown()[1], "2. bob - 120" + texts::yazi("social", "own_row"));
    EXPECT_NE(b.lines[1]->color, plain);
    EXPECT_TRUE(b.lines[1]->bold);
    EXPECT_EQ(b.lines[0]->color, plain);

    // Back to the scene's look once the row is someone else's.
    keys::NickName.set("cem");
    b.hs->DownloadHighscores();
    ASSERT_TRUE(settle(h, web));
    EXPECT_EQ(b.shown()[1], "2. bob - 120");
    EXPECT_EQ(b.lines[1]->color, plain);
    EXPECT_FALSE(b.lines[1]->bold);
}

}  // namespace
