// What comes from outside the web client: settings out of range, replies that are not HTTP/1,
// bodies that are not valid UTF-8.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/engine/log.h"
#include "platform/web/web_client.h"
#include "tests/platform/web/test_server.h"

namespace pz::test {
namespace {

// Accepts one connection, reads the request and answers with `reply` as it is, then closes.
class RawPeer {
  public:
    // The address is zeroed, so the port is 0 and the system picks a free one; getsockname then
    // reads back which. Listening starts before the thread does, so a client may connect as soon
    // as the constructor returns.
    explicit RawPeer(std::string reply) : reply_(std::move(reply)) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(fd_, 1);
        socklen_t len = sizeof a;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
        thread_ = std::thread([this] {
            int c = ::accept(fd_, nullptr, nullptr);
            if (c < 0) return;
            char buf[2048];
            [[maybe_unused]] auto n = ::recv(c, buf, sizeof buf, 0);
            // Without MSG_NOSIGNAL a client that has already hung up would end the whole test
            // process with SIGPIPE.
            [[maybe_unused]] auto m = ::send(c, reply_.data(), reply_.size(), MSG_NOSIGNAL);
            ::close(c);
        });
    }
    // The shutdown wakes a thread still waiting in accept, which then returns on the negative
    // result. The join must follow, because destroying a joinable std::thread terminates the
    // program.
    ~RawPeer() {
        ::shutdown(fd_, SHUT_RDWR);
        ::close(fd_);
        thread_.join();
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/lb"; }

  private:
    std::string reply_;
    int fd_ = -1, port_ = 0;
    std::thread thread_;
};

// The range excludes 0 and includes 600. Each setting falls back by itself: with total 0, the
// connect value 2 is kept. NaN and infinity count as out of range too.
TEST(WebOutside, TimeOutsOutOfRangeFallBackToTheDefaultWithALogLine) {
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    const WebSettings def;
    struct Case {
        double connect, total;
        double wantConnect, wantTotal;
        const char* logged;  // nullptr: nothing logged
    };
    const Case cases[] = {
        {2, 0, 2, def.totalTimeoutSec, "web: total time-out 0 s is outside 0 to 600 s; using 15 s"},
        {2, -1, 2, def.totalTimeoutSec, "web: total time-out -1 s"},
        {2, nan, 2, def.totalTimeoutSec, "web: total time-out nan s"},
        {2, inf, 2, def.totalTimeoutSec, "web: total time-out inf s"},
        {-0.5, 1e9, def.connectTimeoutSec, def.totalTimeoutSec, "web: connect time-out -0.5 s"},
        {0.25, 600, 0.25, 600, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.connect) + " / " + std::to_string(c.total));
        // Cleared for each case, so the check for an empty log sees only lines from this client.
        Log::clear();
        WebSettings s;
        s.connectTimeoutSec = c.connect;
        s.totalTimeoutSec = c.total;
        WebClient client(s);
        EXPECT_EQ(client.settings().connectTimeoutSec, c.wantConnect);
        EXPECT_EQ(client.settings().totalTimeoutSec, c.wantTotal);
        if (c.logged)
            EXPECT_TRUE(Log::contains(c.logged)) << (Log::lines().empty() ? "" : Log::lines().back());
        else
            EXPECT_TRUE(Log::lines().empty());
        // Later settings are checked the same way.
        client.setSettings(s);
        EXPECT_EQ(client.settings().totalTimeoutSec, c.wantTotal);
    }
}

// The peer's first line is plain data where a status line belongs, so the request must fail with a
// reason rather than hand the text over as a body.
TEST(WebOutside, AReplyWithoutAStatusLineIsNamedAsSuch) {
    RawPeer peer("ok 1\nBob|12\n");
    WebClient client;
    auto r = client.get(peer.url());
    ASSERT_TRUE(client.pumpUntilDone(*r, 10));
    EXPECT_FALSE(r->ok());
    EXPECT_NE(r->error().find("not an HTTP/1 reply from 127.0.0.1:"), std::string::npos) << r->error();
    EXPECT_NE(r->error().find("HTTP/0.9"), std::string::npos) << r->error();
}

TEST(WebOutside, ABodyIsValidUtf8WhateverThePeerSent) {
    // The literal is split after \x9F because a following "e" would be read as another hex digit
    // of the escape.
    const std::string bad =
        "Ay\xC5\x9F"
        "e|3\n\xFF\xFE|2\n\xED\xA0\x80|1\n\xC3";
    // The length counts raw bytes. The repaired text is longer, since each replacement character
    // takes three bytes.
    RawPeer peer("HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(bad.size()) + "\r\nConnection: close\r\n\r\n" +
                 bad);
    WebClient client;
    auto r = client.get(peer.url());
    ASSERT_TRUE(client.pumpUntilDone(*r, 10));
    ASSERT_TRUE(r->ok()) << r->error();
    // One replacement stands for each invalid byte: two for FF FE, three for the encoded surrogate
    // ED A0 80, and one for the C3 whose second byte never came. The valid C5 9F passes unchanged.
    const std::string rep = "\xEF\xBF\xBD";
    EXPECT_EQ(r->text(),
              "Ay\xC5\x9F"
              "e|3\n" +
                  rep + rep + "|2\n" + rep + rep + rep + "|1\n" + rep);
}

}  // namespace
}  // namespace pz::test
