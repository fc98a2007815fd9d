#include "social/score.h"

#include "platform/engine/log.h"
#include "platform/engine/settings.h"
#include "platform/services/game_services.h"

std::map<std::string, std::string> Score::boardsFromSettings() {
    return {{"highScore", pz::Settings::getString("leaderboardHighScoreId")},
            {"LevelCompletion", pz::Settings::getString("leaderboardLevelCompletionId")}};
}

void Score::onStart() {
    pz::GameServices* services = pz::GameServices::current();
    if (!services) {
        pz::log("Score: the game-services leaderboard is not running");
        return;
    }
    subscription_ = services->onInitializationComplete([this] { ServicesInitializeComplete(); }, entityRef());
    pz::GameServicesConfig config;
    config.cloudSaving = false;
    config.autoSignIn = true;
    config.autoCloudLoad = true;
    services->initialize(config);
}

void Score::onDestroy() {
    // A scene left before the event came must not call back into a freed component.
    if (subscription_)
        if (pz::GameServices* services = pz::GameServices::current())
            services->removeInitializationComplete(subscription_);
    subscription_ = 0;
}

void Score::ServicesInitializeComplete() {
    if (pz::GameServices* services = pz::GameServices::current()) services->removeInitializationComplete(subscription_);
    subscription_ = 0;
    pz::log("Initializede");
}

void Score::ClickScore() {
    ++score;
    if (pz::Text* t = scoretext.get()) t->text = std::to_string(score);
}
