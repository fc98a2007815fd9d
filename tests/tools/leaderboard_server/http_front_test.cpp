// The HTTP front on its own, with a store that takes its time: the header's
// deadline must not cut a reply that is being made, and a reply made while
// the server stops must tell the client the connection ends.

#include "http_front.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "test_helpers.h"

namespace {

using namespace std::chrono_literals;
using lbtest::RawConnection;

const std::string kRequest = "GET /slow HTTP/1.1\r\nHost: t\r\n\r\n";

class SlowStoreTest : public ::testing::Test {
  protected:
    // Every request takes `storeTime` at the workers; the client has
    // `requestTimeout` for each header.
    void start(std::chrono::milliseconds storeTime, std::chrono::milliseconds requestTimeout) {
        pz::FrontLimits limits;
        limits.requestTimeout = requestTimeout;
        limits.workers = 2;
        front_ = std::make_unique<pz::HttpFront>(
            limits, [](const pz::HttpRequest&) { return std::optional<pz::HttpReply>(); },
            [this, storeTime](const pz::HttpRequest&) {
                ++atStore_;
                std::this_thread::sleep_for(storeTime);
                return pz::HttpReply{200, "done\n", {}};
            },
            [](const std::string&) {});
        port_ = front_->start("127.0.0.1", 0);
    }

    std::unique_ptr<pz::HttpFront> front_;
    std::atomic<int> atStore_{0};
    int port_ = 0;
};

TEST_F(SlowStoreTest, AReplySlowerThanTheHeaderDeadlineIsStillSent) {
    start(600ms, 200ms);
    RawConnection conn("127.0.0.1", port_);
    // The second on a kept-alive connection, whose header has the idle time's deadline.
    for (int i = 1; i <= 2; ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(conn.send(kRequest));
        const std::string got = conn.receive(3000ms, static_cast<std::size_t>(i));
        EXPECT_EQ(conn.replies(), static_cast<std::size_t>(i)) << got;
        EXPECT_FALSE(conn.closedByPeer());
    }
}

TEST_F(SlowStoreTest, AReplyMadeWhileStoppingClosesTheConnection) {
    start(400ms, 5000ms);
    RawConnection conn("127.0.0.1", port_);
    ASSERT_TRUE(conn.send(kRequest));
    while (atStore_ == 0) std::this_thread::sleep_for(1ms);
    std::thread stopper([this] { front_->stop(); });  // waits for the worker's reply
    const std::string got = conn.receive(3000ms);
    stopper.join();
    EXPECT_EQ(conn.replies(), 1u) << got;
    EXPECT_EQ(got.rfind("HTTP/1.1 200", 0), 0u) << got;
    EXPECT_NE(got.find("\r\nConnection: close\r\n"), std::string::npos) << got;
    EXPECT_TRUE(conn.closedByPeer());
}

}  // namespace
