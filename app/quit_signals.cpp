#include "app/quit_signals.h"

#include <SDL.h>
#include <semaphore.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <thread>

namespace pz {
namespace {

volatile std::sig_atomic_t g_signal = 0;
sem_t g_wake;
std::atomic<bool> g_done{false};
std::thread g_watchdog;

void onSignal(int sig) {
    if (g_signal != 0) _exit(128 + sig);  // asked twice: no more waiting
    g_signal = sig;
    sem_post(&g_wake);  // async-signal-safe, unlike anything that takes a lock
}

void watch() {
    while (sem_wait(&g_wake) != 0) {
    }
    if (g_done) return;
    using Clock = std::chrono::steady_clock;
    const auto end = Clock::now() + std::chrono::duration<double>(QuitSignals::kGraceSeconds);
    while (!g_done && Clock::now() < end) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (g_done) return;
    static const char msg[] = "quit signal: the game did not end in time; stopping now\n";
    [[maybe_unused]] auto n = write(2, msg, sizeof msg - 1);
    _exit(128 + g_signal);
}

}  // namespace

QuitSignals::QuitSignals() {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    sem_init(&g_wake, 0, 0);
    g_watchdog = std::thread(watch);
    struct sigaction sa {};
    sa.sa_handler = onSignal;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGTERM, &sa, nullptr);
}

QuitSignals::~QuitSignals() {
    g_done = true;
    sem_post(&g_wake);
    if (g_watchdog.joinable()) g_watchdog.join();
}

int QuitSignals::received() { return g_signal; }

}  // namespace pz
