#include "platform/services/game_services.h"

#include <algorithm>

#include "platform/engine/log.h"

namespace pz {
namespace {
GameServices* g_services = nullptr;
}

GameServices::GameServices(Engine& engine, std::string scoreFile, std::map<std::string, std::string> boards)
    : engine_(engine), boards_(std::move(boards)), file_(std::move(scoreFile)) {
    g_services = this;
    engine_.addSystem(this);
}

GameServices::~GameServices() {
    engine_.removeSystem(this);
    if (g_services == this) g_services = nullptr;
}

GameServices* GameServices::current() { return g_services; }

int GameServices::onInitializationComplete(Handler h, EntityRef owner) {
    int id = nextId_++;
    subscribers_.push_back({id, std::move(h), owner, owner.index != 0});
    return id;
}

void GameServices::removeInitializationComplete(int id) {
    std::erase_if(subscribers_, [id](const Subscriber& s) { return s.id == id; });
}

void GameServices::initialize(const GameServicesConfig& config) {
    config_ = config;
    ++pendingInits_;
    initFrame_ = engine_.frameIndex();
    log(std::string("game services: initialise (cloud saving ") + (config.cloudSaving ? "on" : "off") +
        ", auto sign-in " + (config.autoSignIn ? "on" : "off") + ", auto cloud load " +
        (config.autoCloudLoad ? "on" : "off") + ")");
}

void GameServices::beginFrame() {
    if (pendingInits_ == 0 || engine_.frameIndex() <= initFrame_) return;
    int n = std::exchange(pendingInits_, 0);
    initialized_ = true;
    for (int i = 0; i < n; ++i) {
        // Handlers may unsubscribe (themselves or others) or subscribe while we deliver.
        std::vector<int> ids;
        for (auto& s : subscribers_) ids.push_back(s.id);
        for (int id : ids) {
            auto it = std::find_if(subscribers_.begin(), subscribers_.end(),
                                   [id](const Subscriber& s) { return s.id == id; });
            if (it == subscribers_.end()) continue;
            if (it->owned && !it->owner.alive()) {
                subscribers_.erase(it);
                continue;
            }
            Handler fn = it->fn;  // the handler may remove its own entry
            fn();
        }
    }
}

void GameServices::submitScore(const std::string& board, long score) {
    if (!boards_.count(board)) {
        log("game services: unknown leaderboard \"" + board + "\", score " + std::to_string(score) + " ignored");
        return;
    }
    log("game services: submit " + board + " " + std::to_string(score));
    file_.offer(board, score);
}

}  // namespace pz
