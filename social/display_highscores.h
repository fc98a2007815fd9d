#pragma once
// Shows the ranking in a column of text lines and fetches it anew each 30 s while the
// screen is open. The player's own row is marked; a failed download says so
// on the status line and leaves the last good rows in place.
#include <string>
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
    /// Where a failed download is reported (none: on the first line).
    pz::Ref<pz::Text> statusText;
    /// The colour of the player's own row.
    pz::Color ownRowColor{0.75f, 0.25f, 0.1f, 1};

    /// Seconds between two downloads.
    static constexpr float kRefreshSeconds = 30.f;

    void onStart() override;
    void OnHighscoresDownloaded(const std::vector<Highscore>& highscoreList);
    /// A download that failed: no reply in time, an error status, or (`badReply`) a reply that
    /// is not a ranking.
    void OnHighscoresFailed(bool badReply);
    pz::Routine RefreshHighscores();

    static void describe(pz::Describe<DisplayHighscores>& d) {
        d.field("highscoreFields", &DisplayHighscores::highscoreFields)
            .field("highscoresManager", &DisplayHighscores::highscoresManager)
            .field("statusText", &DisplayHighscores::statusText)
            .field("ownRowColor", &DisplayHighscores::ownRowColor);
    }

  private:
    struct Look {
        pz::Color color;
        bool bold = false;
    };
    std::vector<Look> looks_;  // each line's colour and weight from the scene
    bool hasRows_ = false;     // a ranking has been shown
};
