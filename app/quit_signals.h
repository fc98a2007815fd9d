#pragma once
// SIGINT and SIGTERM end the game: the main loop sees received() and ends as a quit does, so
// the store is checkpointed and closed. Should it not get there within kGraceSeconds (a long
// load, a stuck call) or a second signal come, the process ends at once: every acknowledged
// write is already committed, so nothing saved is lost either way.
namespace pz {

class QuitSignals {
  public:
    static constexpr double kGraceSeconds = 3;

    /// Takes SIGINT and SIGTERM over from their default (and from SDL, which would turn them
    /// into a quit event only a running loop reads).
    QuitSignals();
    ~QuitSignals();
    QuitSignals(const QuitSignals&) = delete;
    QuitSignals& operator=(const QuitSignals&) = delete;

    /// The signal received (SIGINT, SIGTERM), or 0.
    static int received();
};

}  // namespace pz
