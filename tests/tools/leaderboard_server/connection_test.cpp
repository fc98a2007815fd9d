// The server under clients that misbehave on the connection level: slow
// senders, too many connections from one address, pipelined requests, and
// bodies that hide a second request.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "leaderboard_server.h"
#include "test_helpers.h"

namespace {

using namespace std::chrono_literals;
using namespace std::string_literals;
using lbtest::kPrivate;
using lbtest::kPublic;
using lbtest::RawConnection;
using Clock = std::chrono::steady_clock;

const std::string kHealth = "GET /health HTTP/1.1\r\nHost: t\r\n\r\n";

class ConnectionTest : public ::testing::Test {
  protected:
    void start(std::chrono::milliseconds requestTimeout = 5000ms) {
        pz::LeaderboardConfig config;
        config.dbPath = dir_.file("scores.db");
        config.privateCode = kPrivate;
        config.publicCode = kPublic;
        config.rate = 100000.0;
        config.burst = 100000.0;
        config.limits.requestTimeout = requestTimeout;
        config.log = [](std::string_view) {};
        server_ = std::make_unique<pz::LeaderboardServer>(config);
        port_ = server_->start();
    }

    // Opens `count` connections that each start a request and never finish it.
    std::vector<std::unique_ptr<RawConnection>> slowClients(int count, bool distinctAddresses) {
        std::vector<std::unique_ptr<RawConnection>> out;
        for (int i = 0; i < count; ++i) {
            const std::string from = distinctAddresses ? "127.0.1." + std::to_string(i + 1) : "127.0.0.1";
            out.push_back(std::make_unique<RawConnection>(from, port_));
            out.back()->send("G");
        }
        return out;
    }

    lbtest::ScratchDir dir_;
    std::unique_ptr<pz::LeaderboardServer> server_;
    int port_ = 0;
};

TEST_F(ConnectionTest, FiftySlowClientsDoNotKeepOthersWaiting) {
    start();
    for (const bool distinct : {false, true}) {
        SCOPED_TRACE(distinct ? "fifty addresses" : "one address");
        auto slow = slowClients(50, distinct);
        // They keep trickling, one byte now and then, as a slow-loris client does.
        std::atomic<bool> done{false};
        std::thread trickle([&] {
            while (!done) {
                for (auto& c : slow) c->send("E");
                std::this_thread::sleep_for(200ms);
            }
        });
        for (int i = 0; i < 5; ++i) {
            RawConnection normal("127.0.0.200", port_);
            const auto t0 = Clock::now();
            ASSERT_TRUE(normal.send(kHealth));
            const std::string reply = normal.receive(1000ms, 1);
            EXPECT_LT(Clock::now() - t0, 1000ms);
            EXPECT_EQ(reply.rfind("HTTP/1.1 200", 0), 0u) << reply;
        }
        done = true;
        trickle.join();
    }
}

TEST_F(ConnectionTest, ARequestThatTakesTooLongIsCutOff) {
    start(300ms);
    const struct {
        const char* what;
        std::string first;
    } cases[] = {
        {"silent", ""}, {"trickling a request line", "GET /hea"}, {"trickling headers", "GET /health HTTP/1.1\r\nX"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RawConnection slow("127.0.0.1", port_);
        if (!c.first.empty()) slow.send(c.first);
        const auto t0 = Clock::now();
        while (Clock::now() - t0 < 3s && !slow.closedByPeer()) {
            slow.send("a");
            slow.receive(50ms);
        }
        EXPECT_TRUE(slow.closedByPeer());
        EXPECT_EQ(slow.receive(10ms).find("HTTP/1.1 200"), std::string::npos);
    }
}

TEST_F(ConnectionTest, ConnectionsPerAddressAreCapped) {
    start();
    const std::size_t cap = pz::FrontLimits{}.connectionsPerAddress;
    // Each answered once, so each is surely open on the server (kept alive for 2 s).
    std::vector<std::unique_ptr<RawConnection>> held;
    for (std::size_t i = 0; i < cap; ++i) {
        held.push_back(std::make_unique<RawConnection>("127.0.0.1", port_));
        held.back()->send(kHealth);
        ASSERT_EQ(held.back()->receive(1000ms, 1).rfind("HTTP/1.1 200", 0), 0u);
    }
    {
        // Closed at once, unread: it holds nothing on the server.
        RawConnection extra("127.0.0.1", port_);
        extra.send(kHealth);
        const auto t0 = Clock::now();
        const std::string reply = extra.receive(2000ms);
        EXPECT_EQ(reply, "");
        EXPECT_TRUE(extra.closedByPeer());
        EXPECT_LT(Clock::now() - t0, 500ms);
    }
    {
        RawConnection other("127.0.0.2", port_);  // another address is not affected
        other.send(kHealth);
        EXPECT_EQ(other.receive(2000ms, 1).rfind("HTTP/1.1 200", 0), 0u);
    }
    held.pop_back();  // a slot comes free when a connection ends
    std::string reply;
    for (const auto until = Clock::now() + 1500ms; Clock::now() < until;) {
        RawConnection again("127.0.0.1", port_);
        again.send(kHealth);
        reply = again.receive(1000ms, 1);
        if (reply.rfind("HTTP/1.1 200", 0) == 0) break;
        std::this_thread::sleep_for(20ms);
    }
    EXPECT_EQ(reply.rfind("HTTP/1.1 200", 0), 0u) << reply;
}

TEST_F(ConnectionTest, PipelinedRequestsAreAllAnsweredInOrder) {
    start();
    const std::string add = std::string("GET /lb/") + kPrivate + "/add/anna/250 HTTP/1.1\r\nHost: t\r\n\r\n";
    const std::string pipe = std::string("GET /lb/") + kPublic + "/pipe/ HTTP/1.1\r\nHost: t\r\n\r\n";
    const struct {
        const char* what;
        std::string bytes;
        std::size_t replies;
        bool closes;
    } cases[] = {
        {"three health checks", kHealth + kHealth + kHealth, 3, false},
        {"add then pipe", add + pipe, 2, false},
        {"last one asks to close", kHealth + "GET /health HTTP/1.1\r\nHost: t\r\nConnection: close\r\n\r\n", 2, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RawConnection conn("127.0.0.1", port_);
        ASSERT_TRUE(conn.send(c.bytes));  // one write: the requests arrive together
        const std::string got = conn.receive(c.closes ? 3000ms : 1500ms, c.closes ? 0 : c.replies);
        EXPECT_EQ(conn.replies(), c.replies) << got;
        EXPECT_EQ(got.find("HTTP/1.1 4"), std::string::npos) << got;
        if (c.closes) {
            EXPECT_TRUE(conn.closedByPeer());
        }
    }
    RawConnection check("127.0.0.1", port_);
    check.send(pipe);
    EXPECT_NE(check.receive(1500ms, 1).find("anna|250|"), std::string::npos);
}

TEST_F(ConnectionTest, ABodyIsRefusedAndNeverReadAsTheNextRequest) {
    start();
    const std::string add = std::string("GET /lb/") + kPrivate + "/add/smuggled/999 HTTP/1.1\r\nHost: t\r\n\r\n";
    char chunk[16];
    std::snprintf(chunk, sizeof chunk, "%zx\r\n", add.size());
    const struct {
        const char* what;
        std::string head;
        std::string body;  // sent with the head, or after the reply when `later`
        bool later;
    } cases[] = {
        {"GET with a length",
         "GET /health HTTP/1.1\r\nHost: t\r\nContent-Length: " + std::to_string(add.size()) + "\r\n\r\n", add, false},
        {"GET with a length, body after the reply",
         "GET /health HTTP/1.1\r\nHost: t\r\nContent-Length: " + std::to_string(add.size()) + "\r\n\r\n", add, true},
        {"GET chunked", "GET /health HTTP/1.1\r\nHost: t\r\nTransfer-Encoding: chunked\r\n\r\n",
         chunk + add + "\r\n0\r\n\r\n", false},
        {"POST to the add address",
         std::string("POST /lb/") + kPrivate +
             "/add/posted/5 HTTP/1.1\r\nHost: t\r\nContent-Length: " + std::to_string(add.size()) + "\r\n\r\n",
         add, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RawConnection conn("127.0.0.1", port_);
        ASSERT_TRUE(conn.send(c.later ? c.head : c.head + c.body));
        if (c.later) {
            conn.receive(1000ms, 1);
            conn.send(c.body);  // may already be refused by a closed socket
        }
        const std::string got = conn.receive(1500ms);
        EXPECT_EQ(conn.replies(), 1u) << got;
        EXPECT_EQ(got.rfind("HTTP/1.1 400", 0), 0u) << got;
        EXPECT_TRUE(conn.closedByPeer());
    }
    // An empty body is no body: answered, and the connection stays usable.
    RawConnection empty("127.0.0.1", port_);
    ASSERT_TRUE(empty.send("GET /health HTTP/1.1\r\nHost: t\r\nContent-Length: 0\r\n\r\n" + kHealth));
    const std::string both = empty.receive(1500ms, 2);
    EXPECT_EQ(empty.replies(), 2u) << both;
    EXPECT_EQ(both.find("HTTP/1.1 4"), std::string::npos) << both;

    RawConnection check("127.0.0.1", port_);
    check.send(std::string("GET /lb/") + kPublic + "/pipe/ HTTP/1.1\r\nHost: t\r\n\r\n");
    const std::string board = check.receive(1500ms, 1);
    EXPECT_EQ(check.replies(), 1u);
    EXPECT_EQ(board.find("smuggled"), std::string::npos) << board;
    EXPECT_EQ(board.find("posted"), std::string::npos) << board;
}

TEST_F(ConnectionTest, ARequestAnotherServerCouldFrameDifferentlyIsRefusedAndClosed) {
    start();
    // Each hides a second request (an add) that a looser reader would run.
    const std::string add = std::string("GET /lb/") + kPrivate + "/add/framed/999 HTTP/1.1\r\nHost: t\r\n\r\n";
    const std::string n = std::to_string(add.size());
    const struct {
        const char* what;
        std::string request;
    } cases[] = {
        {"two lengths, 0 then N",
         "GET /health HTTP/1.1\r\nHost: t\r\nContent-Length: 0\r\nContent-Length: " + n + "\r\n\r\n" + add},
        {"a space before the length's colon",
         "GET /health HTTP/1.1\r\nHost: t\r\nContent-Length : " + n + "\r\n\r\n" + add},
        {"a space before the coding's colon",
         "GET /health HTTP/1.1\r\nHost: t\r\nTransfer-Encoding : chunked\r\n\r\n0\r\n\r\n" + add},
        {"a tab before the colon", "GET /health HTTP/1.1\r\nHost: t\r\nContent-Length\t: " + n + "\r\n\r\n" + add},
        {"a bare CR inside a field",
         "GET /health HTTP/1.1\r\nHost: t\r\nX-A: a\rContent-Length: " + n + "\r\n\r\n" + add},
        {"a fold that carries a field",
         "GET /health HTTP/1.1\r\nHost: t\r\nX-A: a\r\n Content-Length: " + n + "\r\n\r\n" + add},
        {"a control byte in a value", std::string("GET /health HTTP/1.1\r\nHost: t\r\nX-A: a\x01b\r\n\r\n") + add},
        // The library drops what follows a NUL and joins a fold onto the name.
        {"a NUL inside a value", "GET /health HTTP/1.1\r\nHost: t\r\nX-A: a\0b\r\n\r\n"s + add},
        {"a NUL inside the last value, LF ends", "GET /health HTTP/1.1\nHost: t\nX-A: a\0b\n\n"s + add},
        {"a NUL at a value's end", "GET /health HTTP/1.1\r\nX-A: a\0\r\nHost: t\r\n\r\n"s + add},
        {"a NUL at the last value's end", "GET /health HTTP/1.1\r\nHost: t\r\nX-A: a\0\r\n\r\n"s + add},
        {"a NUL after the version", "GET /health HTTP/1.1\0\r\nHost: t\r\n\r\n"s + add},
        {"a fold of one word", "GET /health HTTP/1.1\r\nHost: t\r\nX-A: a\r\n\tb\r\n\r\n" + add},
        {"a fold before the last field", "GET /health HTTP/1.1\r\nX-A: a\r\n b\r\nHost: t\r\n\r\n" + add},
        {"line ends of two kinds", "GET /health HTTP/1.1\r\nHost: t\nX-A: a\r\n\r\n" + add},
        {"HTTP/1.1 without Host", "GET /health HTTP/1.1\r\n\r\n" + add},
        {"a space inside the target", "GET /hea lth HTTP/1.1\r\nHost: t\r\n\r\n" + add},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RawConnection conn("127.0.0.1", port_);
        ASSERT_TRUE(conn.send(c.request));
        const std::string got = conn.receive(1500ms);
        EXPECT_EQ(conn.replies(), 1u) << got;
        EXPECT_EQ(got.rfind("HTTP/1.1 400", 0), 0u) << got;
        EXPECT_TRUE(conn.closedByPeer());
    }
    // HTTP/1.0 needs no Host, and ordinary requests, however spaced, are answered as before.
    for (const std::string ok : {
             "GET /health HTTP/1.0\r\n\r\n",
             "GET /health HTTP/1.0\n\n",
             "GET /health HTTP/1.1\nHost: t\nX-A:\t a b \t\nX-B:\n\n",
             "GET /health HTTP/1.1\r\nHost:t\r\nX-Empty:\r\nX-Spaces:   \r\nAccept: */*\r\n\r\n",
         }) {
        SCOPED_TRACE(ok);
        RawConnection conn("127.0.0.1", port_);
        // A second, pipelined, is parsed from the same buffer; HTTP/1.0 closes after one.
        const std::size_t expected = ok.find("HTTP/1.0") == std::string::npos ? 2 : 1;
        ASSERT_TRUE(conn.send(ok + ok));
        const std::string got = conn.receive(1500ms, expected);
        EXPECT_EQ(conn.replies(), expected) << got;
        EXPECT_EQ(got.find(" 200 "), 8u) << got;
        EXPECT_EQ(got.find("HTTP/1.1 4"), std::string::npos) << got;
    }

    RawConnection check("127.0.0.1", port_);
    check.send(std::string("GET /lb/") + kPublic + "/pipe/ HTTP/1.1\r\nHost: t\r\n\r\n");
    const std::string board = check.receive(1500ms, 1);
    EXPECT_EQ(check.replies(), 1u);
    EXPECT_EQ(board.find("framed"), std::string::npos) << board;
}

}  // namespace
