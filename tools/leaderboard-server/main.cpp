// leaderboard-server: the game's web leaderboard on this machine.
//   leaderboard-server --port N (--db FILE | --redis redis://HOST:PORT/DB)
//                      --private-code CODE --public-code CODE
//                      [--host 127.0.0.1] [--rate R] [--burst B] [--top N]
//                      [--connections-per-address N] [--connections N] [--workers N]
//                      [--request-timeout S] [--web DIR [--web-file-cap BYTES]]
// The codes may come from PZ_LB_PRIVATE_CODE / PZ_LB_PUBLIC_CODE instead, which
// keeps the private one out of the process list.

#include <CLI/CLI.hpp>

#include <pthread.h>
#include <sys/prctl.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <iostream>

#include "leaderboard_server.h"

namespace {

// The private code is in this process's memory: a crash must not leave it in
// a core file, and no other process of the user may read it through ptrace.
void turnOffCoreDumps() {
    const rlimit none{0, 0};
    setrlimit(RLIMIT_CORE, &none);
    prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
}

// One descriptor a connection: raise the soft limit towards the hard one.
void allowDescriptors(std::size_t connections) {
    rlimit lim{};
    if (getrlimit(RLIMIT_NOFILE, &lim) != 0) return;
    const rlim_t want = static_cast<rlim_t>(connections) + 64;
    if (lim.rlim_cur >= want) return;
    lim.rlim_cur = lim.rlim_max == RLIM_INFINITY ? want : std::min(want, lim.rlim_max);
    setrlimit(RLIMIT_NOFILE, &lim);
}

}  // namespace

int main(int argc, char** argv) {
    turnOffCoreDumps();
    CLI::App app{"Self-hosted web leaderboard for Pilot Zarvok"};
    pz::LeaderboardConfig config;
    app.add_option("--port", config.port, "port to listen on, 0 for a free one")
        ->required()
        ->check(CLI::Range(0, 65535));
    auto* db = app.add_option("--db", config.dbPath, "SQLite file holding the scores");
    auto* redis = app.add_option("--redis", config.redisUrl,
                                 "redis://HOST:PORT/DB: keep the scores in Redis, shared with other front-ends");
    db->excludes(redis);
    redis->excludes(db);
    app.add_option("--private-code", config.privateCode, "code that allows submitting")->envname("PZ_LB_PRIVATE_CODE");
    app.add_option("--public-code", config.publicCode, "code that allows reading the ranking")
        ->envname("PZ_LB_PUBLIC_CODE");
    app.add_option("--host", config.host, "address to listen on")->capture_default_str();
    app.add_option("--rate", config.rate, "requests per second per client (bursts of twice as many)")
        ->capture_default_str()
        ->check(CLI::PositiveNumber);
    double burst = 0.0;
    app.add_option("--burst", burst,
                   "requests a client address may send at once (its bucket size; default twice the rate). "
                   "Clients behind one address share one bucket")
        ->check(CLI::Range(1.0, 1e9));
    app.add_option("--top", config.topN, "lines in a ranking reply")
        ->capture_default_str()
        ->check(CLI::Range(std::size_t{1}, pz::kMaxTopN));
    app.add_option("--connections-per-address", config.limits.connectionsPerAddress,
                   "open connections one client address may hold")
        ->capture_default_str()
        ->check(CLI::Range(1, 100000));
    app.add_option("--connections", config.limits.maxConnections, "open connections in all; more are closed at once")
        ->capture_default_str()
        ->check(CLI::Range(16, 1000000));
    app.add_option("--workers", config.limits.workers,
                   "threads that run store requests; connections wait on one event thread, not on these")
        ->capture_default_str()
        ->check(CLI::Range(1, 1024));
    double requestTimeout = 5.0;
    app.add_option("--request-timeout", requestTimeout, "seconds a client has to send a whole request header")
        ->capture_default_str()
        ->check(CLI::Range(0.1, 60.0));
    app.add_option("--web", config.webDir, "serve the browser build in DIR beside the API (same origin)")
        ->check(CLI::ExistingDirectory);
    app.add_option("--web-file-cap", config.webFileCap, "largest file --web serves, in bytes")
        ->capture_default_str()
        ->check(CLI::Range(std::uintmax_t{1}, std::uintmax_t{1} << 40));
    CLI11_PARSE(app, argc, argv);
    // Read once: nothing the server starts (a Redis it launches for tests, a
    // shell of a service manager) may see the write code.
    ::unsetenv("PZ_LB_PRIVATE_CODE");
    config.limits.requestTimeout = std::chrono::milliseconds(static_cast<long>(requestTimeout * 1000));

    if (config.dbPath.empty() && config.redisUrl.empty()) {
        std::cerr << "leaderboard-server: no store: pass --db FILE or --redis redis://HOST:PORT/DB\n";
        return 2;
    }
    if (config.privateCode.empty()) {
        std::cerr << "leaderboard-server: no private code: pass --private-code or set PZ_LB_PRIVATE_CODE\n";
        return 2;
    }
    if (config.publicCode.empty()) {
        std::cerr << "leaderboard-server: no public code: pass --public-code or set PZ_LB_PUBLIC_CODE\n";
        return 2;
    }
    config.burst = burst > 0.0 ? burst : (config.rate * 2.0 < 1.0 ? 1.0 : config.rate * 2.0);
    allowDescriptors(config.limits.maxConnections);

    // Block the stop signals before any thread starts, so all of them inherit
    // the mask and only sigwait below sees the signal.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    std::signal(SIGPIPE, SIG_IGN);

    try {
        pz::LeaderboardServer server(config);
        const int port = server.start();
        std::cout << "listening on http://" << config.host << ":" << port << std::endl;
        int sig = 0;
        sigwait(&stopSignals, &sig);
        server.stop();
        std::cerr << "leaderboard-server: stopped\n";
    } catch (const std::exception& e) {
        std::cerr << "leaderboard-server: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
