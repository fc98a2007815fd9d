// MenuTiklama.SkorGetir: a test score sent to the web leaderboard, here a real HTTP peer on
// loopback that records what it was sent.
#include <gtest/gtest.h>

#include <httplib.h>

#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/settings.h"
#include "platform/web/web_client.h"
#include "progress/menu_tiklama.h"
#include "social/highscores.h"
#include "tests/support/harness.h"

using namespace pz;
using pz::test::Harness;
using pz::test::HarnessOptions;

namespace {

class RecordingServer {
  public:
    RecordingServer() {
        http_.Get(".*", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard<std::mutex> l(m_);
            paths_.push_back(req.path);
            res.set_content("", "text/plain");
        });
        port_ = http_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { http_.listen_after_bind(); });
    }
    ~RecordingServer() {
        http_.stop();
        thread_.join();
    }
    std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }
    std::vector<std::string> paths() {
        std::lock_guard<std::mutex> l(m_);
        return paths_;
    }

  private:
    httplib::Server http_;
    std::mutex m_;
    std::vector<std::string> paths_;
    std::thread thread_;
    int port_ = -1;
};

HarnessOptions fixtures() {
    HarnessOptions o;
    o.assetsDir = std::string(PZ_TEST_DIR) + "/data/assets";
    return o;
}

TEST(SkorGetir, SubmitsTheSettingsTestNameWithAScoreFrom0To1999) {
    RecordingServer srv;
    Harness h{fixtures()};
    WebClient web{h.engine()};
    Settings::set("webURL", srv.base() + "/lb/");
    Settings::set("privateCode", "kod123");
    Entity& e = h.engine().createEntity("Board");
    e.addComponent<Highscores>();
    auto& m = e.addComponent<MenuTiklama>();
    h.frames(1);

    m.SkorGetir();
    // The peer hands the path over decoded.
    const std::string prefix = "/lb/kod123/add/Deneme Oyuncu/";
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (srv.paths().empty() && std::chrono::steady_clock::now() < until) {
        h.frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    auto paths = srv.paths();
    ASSERT_FALSE(paths.empty());
    ASSERT_EQ(paths[0].rfind(prefix, 0), 0u) << paths[0];
    std::string digits = paths[0].substr(prefix.size());
    ASSERT_FALSE(digits.empty());
    ASSERT_EQ(digits.find_first_not_of("0123456789"), std::string::npos) << digits;
    int score = std::stoi(digits);
    EXPECT_GE(score, 0);
    EXPECT_LE(score, 1999);
}

TEST(SkorGetir, ScoresCoverBothEndsAndNothingOutside) {
    Harness h;
    bool low = false, high = false;
    for (int i = 0; i < 40000; ++i) {
        int s = MenuTiklama::testSkoru();
        ASSERT_GE(s, 0);
        ASSERT_LE(s, 1999);
        low |= s == 0;
        high |= s == 1999;
    }
    EXPECT_TRUE(low);
    EXPECT_TRUE(high);
}

}  // namespace
