// Several front-ends on one Redis: one board, one rate limit, and a Redis
// that goes away and comes back under load.

#include <gtest/gtest.h>
#include <hiredis/hiredis.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "leaderboard_server.h"
#include "redis_process.h"
#include "redis_score_store.h"
#include "test_helpers.h"

namespace {

using namespace std::chrono_literals;
using lbtest::kPrivate;
using lbtest::kPublic;

class RedisFronts : public ::testing::Test {
  protected:
    void SetUp() override { redis_ = std::make_unique<lbtest::RedisProcess>(dir_.file("redis")); }

    // A front-end on the test's Redis, with its port.
    std::unique_ptr<pz::LeaderboardServer> front(double rate, std::vector<std::string>* log = nullptr) {
        pz::LeaderboardConfig c;
        c.redisUrl = redis_->url(3);
        c.privateCode = kPrivate;
        c.publicCode = kPublic;
        c.rate = rate;
        c.burst = rate * 2;
        c.topN = pz::kMaxTopN;
        c.log = [this, log](std::string_view line) {
            std::lock_guard lock(logMutex_);
            if (log) log->emplace_back(line);
        };
        auto s = std::make_unique<pz::LeaderboardServer>(c);
        s->start();
        return s;
    }

    static std::unique_ptr<httplib::Client> client(const pz::LeaderboardServer& s) {
        auto c = std::make_unique<httplib::Client>("127.0.0.1", s.port());
        c->set_url_encode(false);
        c->set_read_timeout(5, 0);
        return c;
    }

    static int status(httplib::Client& c, const std::string& path) {
        auto r = c.Get(path.c_str());
        return r ? r->status : -1;
    }

    static std::map<std::string, std::string> board(httplib::Client& c) {
        std::map<std::string, std::string> out;
        auto r = c.Get((std::string("/lb/") + kPublic + "/pipe/").c_str());
        if (r && r->status == 200) {
            for (const auto& l : lbtest::parsePipe(r->body)) out[l.fields.at(0)] = l.fields.at(1);
        }
        return out;
    }

    lbtest::ScratchDir dir_;
    std::unique_ptr<lbtest::RedisProcess> redis_;
    std::mutex logMutex_;
};

TEST_F(RedisFronts, AScoreAddedThroughOneIsInTheOthersRankingAtOnce) {
    auto a = front(1000.0), b = front(1000.0);
    auto ca = client(*a), cb = client(*b);
    EXPECT_EQ(status(*ca, std::string("/lb/") + kPrivate + "/add/" + lbtest::escape("Ayşe") + "/300"), 200);
    EXPECT_EQ(board(*cb), (std::map<std::string, std::string>{{"Ayşe", "300"}}));
    EXPECT_EQ(status(*cb, std::string("/lb/") + kPrivate + "/add/" + lbtest::escape("Ayşe") + "/200"), 200);
    EXPECT_EQ(status(*cb, std::string("/lb/") + kPrivate + "/add/anna/250"), 200);
    EXPECT_EQ(board(*ca), (std::map<std::string, std::string>{{"Ayşe", "300"}, {"anna", "250"}}));
}

TEST_F(RedisFronts, TheRateLimitHoldsAcrossFrontEnds) {
    auto a = front(5.0), b = front(5.0);  // 5 a second for an address, wherever it asks
    auto ca = client(*a), cb = client(*b);
    int ok = 0, limited = 0;
    for (int i = 0; i < 20; ++i) {
        const int s = status(i % 2 ? *cb : *ca, std::string("/lb/") + kPublic + "/pipe/");
        ok += s == 200;
        limited += s == 429;
    }
    // At most two counting seconds can be touched: never the 20 two separate
    // limits (bursts of 10 each) would let through.
    EXPECT_LE(ok, 10);
    EXPECT_GE(ok, 5);
    EXPECT_EQ(ok + limited, 20);
}

TEST_F(RedisFronts, RedisKilledUnderLoadGives503ThenRecoversAndLosesNothingAcknowledged) {
    std::vector<std::string> logA;
    auto a = front(1e6, &logA), b = front(1e6);
    std::mutex m;
    std::map<std::string, int> acknowledged;  // name -> best score answered 200
    std::atomic<int> unavailable{0}, otherErrors{0};
    std::atomic<bool> done{false};
    std::vector<std::thread> writers;
    for (int w = 0; w < 4; ++w) {
        writers.emplace_back([&, w] {
            auto c = client(w % 2 ? *b : *a);
            const std::string name = "writer" + std::to_string(w);
            for (int n = 1; !done; ++n) {
                const int s = status(*c, std::string("/lb/") + kPrivate + "/add/" + name + "/" + std::to_string(n));
                if (s == 200) {
                    std::lock_guard lock(m);
                    acknowledged[name] = n;
                } else if (s == 503) {
                    ++unavailable;
                } else {
                    ++otherErrors;
                }
            }
        });
    }
    std::this_thread::sleep_for(300ms);
    redis_->stop(SIGKILL);
    std::this_thread::sleep_for(300ms);
    // While it is gone, both front-ends say so.
    for (auto* s : {a.get(), b.get()}) {
        auto c = client(*s);
        auto r = c->Get((std::string("/lb/") + kPublic + "/pipe/").c_str());
        ASSERT_TRUE(r);
        EXPECT_EQ(r->status, 503);
        EXPECT_EQ(r->get_header_value("Retry-After"), "1");
    }
    redis_->start();
    // Both recover on their own, without a restart.
    for (auto* s : {a.get(), b.get()}) {
        auto c = client(*s);
        const auto until = std::chrono::steady_clock::now() + 5s;
        int last = -1;
        while (std::chrono::steady_clock::now() < until &&
               (last = status(*c, std::string("/lb/") + kPublic + "/pipe/")) != 200) {
            std::this_thread::sleep_for(20ms);
        }
        EXPECT_EQ(last, 200);
    }
    std::this_thread::sleep_for(200ms);
    done = true;
    for (auto& t : writers) t.join();

    EXPECT_GT(unavailable.load(), 0);
    EXPECT_EQ(otherErrors.load(), 0);
    auto c = client(*b);
    const auto have = board(*c);
    ASSERT_EQ(acknowledged.size(), 4u);
    for (const auto& [name, score] : acknowledged) {
        ASSERT_TRUE(have.count(name)) << name;
        EXPECT_GE(std::stoi(have.at(name)), score) << name;
    }
    std::lock_guard lock(logMutex_);
    bool lost = false, back = false;
    for (const auto& l : logA) {
        lost = lost || l.find("redis lost") != std::string::npos;
        back = back || l.find("redis reconnected") != std::string::npos;
    }
    EXPECT_TRUE(lost);
    EXPECT_TRUE(back);
}

TEST_F(RedisFronts, HealthAnswersAtOnceWhileRedisIsFrozen) {
    auto a = front(1000.0);
    auto c = client(*a);
    EXPECT_EQ(status(*c, std::string("/lb/") + kPrivate + "/add/anna/10"), 200);
    redis_->freeze(true);
    // Requests that wait on the store (within the address's connection cap).
    std::vector<std::thread> stuck;
    std::atomic<int> answered{0};
    for (int i = 0; i < 4; ++i) {
        stuck.emplace_back([&] {
            auto w = client(*a);
            status(*w, std::string("/lb/") + kPublic + "/pipe/");
            ++answered;
        });
    }
    std::this_thread::sleep_for(200ms);
    for (int i = 0; i < 5; ++i) {
        auto h = client(*a);
        const auto t0 = std::chrono::steady_clock::now();
        EXPECT_EQ(status(*h, "/health"), 200);
        EXPECT_LT(std::chrono::steady_clock::now() - t0, 300ms);
    }
    redis_->freeze(false);
    for (auto& t : stuck) t.join();
    EXPECT_EQ(answered.load(), 4);
    EXPECT_EQ(board(*c), (std::map<std::string, std::string>{{"anna", "10"}}));
}

TEST(RedisUrl, ParsesHostPortAndDatabaseOrSaysWhatIsWrong) {
    const struct {
        const char* url;
        const char* host;  // nullptr: refused
        int port;
        int db;
    } cases[] = {
        {"redis://127.0.0.1:6380/2", "127.0.0.1", 6380, 2},
        {"redis://localhost", "localhost", 6379, 0},
        {"redis://cache.example:7000", "cache.example", 7000, 0},
        {"redis://10.0.0.5/", "10.0.0.5", 6379, 0},
        {"redis://[::1]:6390/1", "::1", 6390, 1},
        {"http://127.0.0.1:6379", nullptr, 0, 0},
        {"redis://", nullptr, 0, 0},
        {"redis://:6379/0", nullptr, 0, 0},
        {"redis://host:0", nullptr, 0, 0},
        {"redis://host:70000", nullptr, 0, 0},
        {"redis://host:12ab", nullptr, 0, 0},
        {"redis://host/x", nullptr, 0, 0},
        {"redis://user:secret@host", nullptr, 0, 0},
    };
    for (const auto& c : cases) {
        std::string why;
        const auto a = pz::parseRedisUrl(c.url, why);
        if (!c.host) {
            EXPECT_FALSE(a) << c.url;
            EXPECT_FALSE(why.empty()) << c.url;
            EXPECT_EQ(why.find("secret"), std::string::npos);
            continue;
        }
        ASSERT_TRUE(a) << c.url << ": " << why;
        EXPECT_EQ(a->host, c.host);
        EXPECT_EQ(a->port, c.port) << c.url;
        EXPECT_EQ(a->db, c.db) << c.url;
    }
}

TEST(RedisUrl, AnUnreachableRedisAtStartIsAClearError) {
    pz::LeaderboardConfig c;
    const int port = lbtest::freeLoopbackPort();
    c.redisUrl = "redis://127.0.0.1:" + std::to_string(port) + "/0";
    c.privateCode = kPrivate;
    c.publicCode = kPublic;
    try {
        pz::LeaderboardServer s(c);
        FAIL() << "started without its store";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("redis://127.0.0.1:" + std::to_string(port)), std::string::npos)
            << e.what();
    }
}

TEST_F(RedisFronts, AnAddOverTheLimitStoresNothingAndRefusalsCountToo) {
    auto a = front(5.0);
    auto c = client(*a);
    // Refused requests use up the allowance as well: a wrong code cannot be guessed at full speed.
    int wrongCodeLimited = 0;
    for (int i = 0; i < 8; ++i) wrongCodeLimited += status(*c, "/lb/wrong/add/x/1") == 429;
    std::map<std::string, std::string> acknowledged;
    int limited = 0;
    for (int i = 0; i < 12; ++i) {
        const std::string name = "n" + std::to_string(i);
        const int s = status(*c, std::string("/lb/") + kPrivate + "/add/" + name + "/" + std::to_string(100 + i));
        if (s == 200) acknowledged[name] = std::to_string(100 + i);
        limited += s == 429;
        EXPECT_TRUE(s == 200 || s == 429) << s;
    }
    // At most two counting seconds of 5: the wrong codes let through took their share.
    EXPECT_LE(static_cast<std::size_t>(8 - wrongCodeLimited) + acknowledged.size(), 10u);
    EXPECT_EQ(acknowledged.size() + static_cast<std::size_t>(limited), 12u);
    std::this_thread::sleep_for(2100ms);  // a fresh allowance to read the board
    EXPECT_EQ(board(*c), acknowledged);
}

// Dates set by hand, so that a date given to the wrong name shows.
class RedisBoard : public RedisFronts {
  protected:
    void fill(int names) {
        std::string why;
        pz::RedisScoreStore store(*pz::parseRedisUrl(redis_->url(3), why), {});
        for (int i = 0; i < names; ++i) store.submit("p" + std::to_string(i), i);
        for (int i = 0; i < names; ++i) raw({"HSET", "pz:lb:dates", "p" + std::to_string(i), "d" + std::to_string(i)});
    }
    // A command on the test's database, past the store.
    std::string raw(const std::vector<std::string>& args) {
        redisContext* c = redisConnect("127.0.0.1", redis_->port());
        freeReplyObject(redisCommand(c, "SELECT 3"));
        std::vector<const char*> argv;
        std::vector<std::size_t> lens;
        std::string out;
        for (const auto& a : args) {
            argv.push_back(a.data());
            lens.push_back(a.size());
        }
        auto* r =
            static_cast<redisReply*>(redisCommandArgv(c, static_cast<int>(argv.size()), argv.data(), lens.data()));
        if (r && r->str) out.assign(r->str, r->len);
        if (r) freeReplyObject(r);
        redisFree(c);
        return out;
    }
};

TEST_F(RedisBoard, EachNameKeepsItsOwnDateOnASmallAndALargeBoard) {
    // A few names fit Redis's compact hash; 1,100 need its table and two rounds of lookups.
    for (const int names : {5, 1100}) {
        SCOPED_TRACE(names);
        raw({"FLUSHDB"});
        fill(names);
        std::string why;
        pz::RedisScoreStore store(*pz::parseRedisUrl(redis_->url(3), why), {});
        const auto all = store.ranking(pz::kMaxTopN);
        ASSERT_EQ(all.size(), static_cast<std::size_t>(names));
        for (std::size_t k = 0; k < all.size(); ++k) {
            const int i = names - 1 - static_cast<int>(k);  // best first
            EXPECT_EQ(all[k].name, "p" + std::to_string(i));
            EXPECT_EQ(all[k].score, i);
            EXPECT_EQ(all[k].date, "d" + std::to_string(i));
        }
        // A better score comes with its own date, through the same store.
        store.submit("p0", 5000);
        raw({"HSET", "pz:lb:dates", "p0", "new"});
        const auto after = store.ranking(pz::kMaxTopN);
        ASSERT_FALSE(after.empty());
        EXPECT_EQ(after[0].name, "p0");
        EXPECT_EQ(after[0].date, "new");
        EXPECT_EQ(after.back().date, names > 1 ? "d1" : "new");
    }
}

TEST_F(RedisBoard, ScriptsFlushedFromRedisAreSentAgain) {
    std::string why;
    pz::RedisScoreStore store(*pz::parseRedisUrl(redis_->url(3), why), {});
    store.submit("before", 1);
    raw({"SCRIPT", "FLUSH"});
    store.submit("after", 2);
    EXPECT_TRUE(store.allowRequest("127.0.0.9", 5));
    const auto all = store.ranking(10);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].name, "after");
}

TEST_F(RedisBoard, AnAddIsOneCallAndARankingOneMoreOnlyForDatesNotSeen) {
    auto a = front(1000.0);
    auto c = client(*a);
    EXPECT_EQ(status(*c, std::string("/lb/") + kPrivate + "/add/early/1"), 200);  // connected, scripts loaded
    EXPECT_EQ(board(*c).size(), 1u);
    raw({"CONFIG", "RESETSTAT"});
    EXPECT_EQ(status(*c, std::string("/lb/") + kPrivate + "/add/anna/5"), 200);
    const std::map<std::string, std::string> both{{"anna", "5"}, {"early", "1"}};
    EXPECT_EQ(board(*c), both);  // anna's date is new to the front-end
    EXPECT_EQ(board(*c), both);  // nothing new
    // Counting each request on its own would be a second call each.
    const std::string stats = raw({"INFO", "commandstats"});
    EXPECT_NE(stats.find("cmdstat_evalsha:calls=3,"), std::string::npos) << stats;
    EXPECT_NE(stats.find("cmdstat_hmget:calls=1,"), std::string::npos) << stats;
    EXPECT_EQ(stats.find("cmdstat_eval:"), std::string::npos) << stats;
}

}  // namespace
