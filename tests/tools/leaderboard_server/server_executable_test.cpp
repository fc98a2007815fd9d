// Runs the built leaderboard-server as a script would: reads its
// "listening on" line, talks to it, stops it with SIGTERM.

#include <gtest/gtest.h>
#include <httplib.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "test_helpers.h"

extern char** environ;

namespace {

using lbtest::kPrivate;
using lbtest::kPublic;

// A child process with its stdout and stderr on pipes.
class ServerProcess {
  public:
    ServerProcess(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv) {
        int out[2], err[2];
        if (pipe(out) != 0 || pipe(err) != 0) throw std::runtime_error("pipe failed");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_adddup2(&actions, err[1], 2);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        posix_spawn_file_actions_addclose(&actions, err[0]);

        std::vector<std::string> env;
        for (char** e = environ; *e; ++e) {
            if (std::strncmp(*e, "PZ_LB_", 6) != 0) env.emplace_back(*e);
        }
        env.insert(env.end(), extraEnv.begin(), extraEnv.end());
        std::vector<std::string> argv{PZ_LEADERBOARD_SERVER_EXE};
        argv.insert(argv.end(), args.begin(), args.end());
        auto ptrs = [](std::vector<std::string>& v) {
            std::vector<char*> p;
            for (auto& s : v) p.push_back(s.data());
            p.push_back(nullptr);
            return p;
        };
        auto argp = ptrs(argv);
        auto envp = ptrs(env);
        const int rc = posix_spawn(&pid_, argp[0], &actions, nullptr, argp.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        close(out[1]);
        close(err[1]);
        out_ = out[0];
        err_ = err[0];
        if (rc != 0) throw std::runtime_error(std::string("cannot start ") + argp[0] + ": " + std::strerror(rc));
    }

    ~ServerProcess() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        close(out_);
        close(err_);
    }

    // The first line on stdout, waiting at most `timeout`; empty if none came.
    std::string readLine(std::chrono::milliseconds timeout) {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        std::string line;
        char c;
        while (std::chrono::steady_clock::now() < deadline) {
            pollfd p{out_, POLLIN, 0};
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (poll(&p, 1, static_cast<int>(std::max<long>(left.count(), 1))) <= 0) continue;
            if (read(out_, &c, 1) != 1) break;
            if (c == '\n') return line;
            line.push_back(c);
        }
        return {};
    }

    // Sends `sig` (if any), waits for the exit and returns the exit code, or
    // -1 when it did not exit normally. Collects what it wrote.
    int finish(int sig) {
        if (sig) kill(pid_, sig);
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
        output_ += drain(out_);
        output_ += drain(err_);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    const std::string& output() const { return output_; }
    pid_t pid() const { return pid_; }

  private:
    static std::string drain(int fd) {
        std::string s;
        char buf[4096];
        ssize_t n;
        while ((n = read(fd, buf, sizeof buf)) > 0) s.append(buf, static_cast<std::size_t>(n));
        return s;
    }

    pid_t pid_ = -1;
    int out_ = -1;
    int err_ = -1;
    std::string output_;
};

TEST(LeaderboardServerExecutable, ListensReportsItsPortServesAndStopsOnSigterm) {
    lbtest::ScratchDir dir;
    ServerProcess proc({"--port", "0", "--db", dir.file("scores.db")},
                       {std::string("PZ_LB_PRIVATE_CODE=") + kPrivate, std::string("PZ_LB_PUBLIC_CODE=") + kPublic});
    const std::string line = proc.readLine(std::chrono::seconds(20));
    std::smatch m;
    ASSERT_TRUE(std::regex_match(line, m, std::regex(R"(listening on http://127\.0\.0\.1:(\d+))"))) << line;
    const int port = std::stoi(m[1]);
    ASSERT_GT(port, 0);

    httplib::Client client("127.0.0.1", port);
    client.set_url_encode(false);
    auto health = client.Get("/health");
    ASSERT_TRUE(health);
    EXPECT_EQ(health->status, 200);
    auto added = client.Get((std::string("/lb/") + kPrivate + "/add/" + lbtest::escape("Ayşe Yılmaz") + "/42").c_str());
    ASSERT_TRUE(added);
    EXPECT_EQ(added->status, 200);
    auto pipe = client.Get((std::string("/lb/") + kPublic + "/pipe/").c_str());
    ASSERT_TRUE(pipe);
    const auto lines = lbtest::parsePipe(pipe->body);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].fields.at(0), "Ayşe Yılmaz");
    EXPECT_EQ(lines[0].fields.at(1), "42");

    // It holds the private code: a crash writes no core file, soft or hard limit.
    std::ifstream limits("/proc/" + std::to_string(proc.pid()) + "/limits");
    std::string limitLine;
    while (std::getline(limits, limitLine) && limitLine.rfind("Max core file size", 0) != 0) {
    }
    EXPECT_TRUE(std::regex_search(limitLine, std::regex(R"(^Max core file size\s+0\s+0\s)"))) << limitLine;

    EXPECT_EQ(proc.finish(SIGTERM), 0) << proc.output();
    EXPECT_EQ(proc.output().find(kPrivate), std::string::npos) << "the private code was printed";
}

TEST(LeaderboardServerExecutable, RateBucketAndRankingLengthAreSettings) {
    lbtest::ScratchDir dir;
    ServerProcess proc({"--port", "0", "--db", dir.file("scores.db"), "--rate", "0.01", "--burst", "5", "--top", "2"},
                       {std::string("PZ_LB_PRIVATE_CODE=") + kPrivate, std::string("PZ_LB_PUBLIC_CODE=") + kPublic});
    std::smatch m;
    const std::string line = proc.readLine(std::chrono::seconds(20));
    ASSERT_TRUE(std::regex_match(line, m, std::regex(R"(listening on http://127\.0\.0\.1:(\d+))"))) << line;
    httplib::Client client("127.0.0.1", std::stoi(m[1]));
    client.set_url_encode(false);
    std::vector<int> statuses;
    for (const char* name : {"a", "b", "c"}) {
        auto r = client.Get((std::string("/lb/") + kPrivate + "/add/" + name + "/1").c_str());
        statuses.push_back(r ? r->status : -1);
    }
    auto pipe = client.Get((std::string("/lb/") + kPublic + "/pipe/").c_str());
    ASSERT_TRUE(pipe);
    EXPECT_EQ(lbtest::parsePipe(pipe->body).size(), 2u);
    statuses.push_back(pipe->status);
    for (int i = 0; i < 2; ++i) {
        auto r = client.Get((std::string("/lb/") + kPrivate + "/add/d/1").c_str());
        statuses.push_back(r ? r->status : -1);
    }
    // Five at once from the bucket, then the (very slow) rate.
    EXPECT_EQ(statuses, (std::vector<int>{200, 200, 200, 200, 200, 429}));
    auto health = client.Get("/health");  // never limited
    ASSERT_TRUE(health);
    EXPECT_EQ(health->status, 200);
    EXPECT_EQ(proc.finish(SIGTERM), 0) << proc.output();
}

TEST(LeaderboardServerExecutable, MissingOrWrongSettingsAreAClearErrorExit) {
    lbtest::ScratchDir dir;
    struct Case {
        std::vector<std::string> args;
        std::string mentions;
    };
    const Case cases[] = {
        {{"--port", "0", "--db", dir.file("a.db")}, "PZ_LB_PRIVATE_CODE"},
        {{"--port", "0", "--db", dir.file("a.db"), "--private-code", kPrivate}, "PZ_LB_PUBLIC_CODE"},
        {{"--port", "0", "--private-code", kPrivate}, "--redis redis://HOST:PORT/DB"},
        {{"--port", "0", "--db", dir.file("a.db"), "--redis", "redis://127.0.0.1:1/0"}, "excludes"},
        {{"--port", "0", "--redis", "http://127.0.0.1:1/0", "--private-code", kPrivate, "--public-code", kPublic},
         "must start with redis://"},
        {{"--port", "0", "--db", dir.file("a.db"), "--top", "5001"}, "--top"},
    };
    for (const Case& c : cases) {
        ServerProcess proc(c.args, {});
        EXPECT_NE(proc.finish(0), 0);
        EXPECT_NE(proc.output().find(c.mentions), std::string::npos) << proc.output();
        EXPECT_EQ(proc.output().find(kPrivate), std::string::npos);
    }
}

}  // namespace
