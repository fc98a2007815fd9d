#pragma once
// Fills a column of text lines with the downloaded ranking and downloads it again every
// 30 seconds while its scene is up.
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/routine.h"
#include "platform/scene/registry.h"
#include "platform/ui/text.h"
#include "social/highscores.h"

class DisplayHighscores : public pz::Component {
  public:
    /// One line per rank, first rank first.
    std::vector<pz::Ref<pz::Text>> highscoreFields;
    pz::Ref<Highscores> highscoresManager;

    /// Seconds between two downloads.
    static constexpr float kRefreshSeconds = 30.f;

    void onStart() override;
    void OnHighscoresDownloaded(const std::vector<Highscore>& highscoreList);
    pz::Routine RefreshHighscores();

    static void describe(pz::Describe<DisplayHighscores>& d) {
        d.field("highscoreFields", &DisplayHighscores::highscoreFields)
            .field("highscoresManager", &DisplayHighscores::highscoresManager);
    }
};
