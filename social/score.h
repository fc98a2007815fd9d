#pragma once
// Starts the game-services leaderboard when its scene starts, and counts taps on a button.
#include <map>
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/scene/registry.h"
#include "platform/ui/text.h"

class Score : public pz::Component {
  public:
    pz::Ref<pz::Text> scoretext;
    /// Points.
    int score = 0;

    void onStart() override;
    void onDestroy() override;
    void ClickScore();
    void ServicesInitializeComplete();

    /// The boards the game registers with the service: name → platform id, from the settings
    /// "leaderboardHighScoreId" and "leaderboardLevelCompletionId".
    static std::map<std::string, std::string> boardsFromSettings();

    static void describe(pz::Describe<Score>& d) {
        d.field("scoretext", &Score::scoretext).field("score", &Score::score).op("ClickScore", &Score::ClickScore);
    }

  private:
    int subscription_ = 0;
};
