#pragma once
// The game-services leaderboard as the game sees it: initialise (its completion event comes
// one frame later, from the loop), and submit a score to a leaderboard known by name. This is
// the local implementation: best scores per board in their own file (best_score_file.h).
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/services/best_score_file.h"

namespace pz {

struct GameServicesConfig {
    bool cloudSaving = false;
    bool autoSignIn = true;
    bool autoCloudLoad = true;
};

class GameServices : public System {
  public:
    using Handler = std::function<void()>;

    /// `boards`: leaderboard name → platform id (settings), e.g. "LevelCompletion" → "Cgk...".
    GameServices(Engine& engine, std::string scoreFile, std::map<std::string, std::string> boards);
    ~GameServices() override;
    GameServices(const GameServices&) = delete;
    GameServices& operator=(const GameServices&) = delete;

    /// The live service, or null.
    static GameServices* current();

    /// Subscribes to the initialisation-complete event; returns the id to unsubscribe with.
    /// With an owner, the handler is skipped once that entity is gone.
    int onInitializationComplete(Handler h, EntityRef owner = {});
    void removeInitializationComplete(int id);

    /// Every call completes at the start of the next frame.
    void initialize(const GameServicesConfig& config);
    bool initialized() const { return initialized_; }
    const GameServicesConfig& config() const { return config_; }

    /// Logs "game services: submit BOARD SCORE" and keeps the board's best.
    /// An unknown board is logged and ignored.
    void submitScore(const std::string& board, long score);
    std::optional<long> bestScore(const std::string& board) const { return file_.best(board); }
    const std::map<std::string, std::string>& boards() const { return boards_; }

    void beginFrame() override;

  private:
    struct Subscriber {
        int id;
        Handler fn;
        EntityRef owner;
        bool owned;
    };

    Engine& engine_;
    std::map<std::string, std::string> boards_;
    BestScoreFile file_;
    GameServicesConfig config_;
    bool initialized_ = false;
    int pendingInits_ = 0;
    long initFrame_ = 0;
    int nextId_ = 1;
    std::vector<Subscriber> subscribers_;
};

}  // namespace pz
