// SIGINT and SIGTERM end the real game promptly at any moment, the save file closed cleanly.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "platform/store/store.h"
#include "tests/support/harness.h"

namespace pz::test {
namespace {

using Clock = std::chrono::steady_clock;

struct Game {
    pid_t pid = -1;
    int out = -1;  // its stdout and stderr
    std::string seen;

    explicit Game(const std::string& store) {
        int fds[2];
        EXPECT_EQ(pipe(fds), 0);
        pid = fork();
        if (pid == 0) {
            dup2(fds[1], 1);
            dup2(fds[1], 2);
            close(fds[0]);
            setenv("SDL_AUDIODRIVER", "dummy", 1);
            setenv("SDL_VIDEODRIVER", "dummy", 1);
            // Level 1 plays on its own (the hero falls, the course runs) for as long as it is let.
            execl(PZ_BINARY_DIR "/bin/pilot-zarvok", "pilot-zarvok", "--headless", "--scene", "1", "--frames",
                  "100000000", "--store", store.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        out = fds[0];
    }
    ~Game() {
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        if (out >= 0) close(out);
    }
    // Reads what it prints until `text` appears (true) or `seconds` pass.
    bool waitFor(const std::string& text, double seconds) {
        auto end = Clock::now() + std::chrono::duration<double>(seconds);
        while (seen.find(text) == std::string::npos && Clock::now() < end) {
            pollfd p{out, POLLIN, 0};
            if (poll(&p, 1, 50) <= 0) continue;
            char buf[4096];
            ssize_t n = read(out, buf, sizeof buf);
            if (n <= 0) return false;
            seen.append(buf, size_t(n));
        }
        return seen.find(text) != std::string::npos;
    }
    // Waits for the end; the wait status, or -1 when still running after `seconds`.
    int end(double seconds) {
        auto stop = Clock::now() + std::chrono::duration<double>(seconds);
        while (Clock::now() < stop) {
            int st = 0;
            if (waitpid(pid, &st, WNOHANG) == pid) {
                pid = -1;
                return st;
            }
            waitFor("\x01", 0.02);  // keep the pipe drained
        }
        return -1;
    }
};

TEST(QuitSignal, EndsTheGamePromptlyWithTheStoreClosed) {
    struct Case {
        const char* name;
        int sig;
        bool afterLoad;  // else at once, wherever start-up has got to
        double delay;
    };
    const Case cases[] = {
        {"SIGTERM while playing", SIGTERM, true, 0.3},
        {"SIGINT while playing", SIGINT, true, 0.3},
        {"SIGTERM right after the load", SIGTERM, true, 0},
        {"SIGTERM during start-up", SIGTERM, false, 0.01},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string store = dir.path + "/save.db";
        Game g(store);
        if (c.afterLoad) {
            ASSERT_TRUE(g.waitFor("scene: loaded 1", 60)) << g.seen;
        }
        std::this_thread::sleep_for(std::chrono::duration<double>(c.delay));
        auto sent = Clock::now();
        ASSERT_EQ(kill(g.pid, c.sig), 0);
        int st = g.end(10);
        ASSERT_NE(st, -1) << "still running 10 s after the signal";
        double took = std::chrono::duration<double>(Clock::now() - sent).count();
        EXPECT_LT(took, 5) << "not prompt";
        if (c.afterLoad) {
            // Ended as a quit: the loop stopped, the store was checkpointed and closed.
            EXPECT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0) << g.seen;
            EXPECT_NE(g.seen.find("quit signal " + std::to_string(c.sig)), std::string::npos) << g.seen;
            EXPECT_FALSE(std::filesystem::exists(store + "-wal")) << "closed cleanly";
        }
        if (std::filesystem::exists(store)) {
            std::vector<std::string> lines;
            auto s = Store::open({store, false, [&](const std::string& l) { lines.push_back(l); }});
            ASSERT_TRUE(s);
            EXPECT_TRUE(lines.empty()) << lines.front();
        }
    }
}

}  // namespace
}  // namespace pz::test
