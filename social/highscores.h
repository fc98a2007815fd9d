#pragma once
// The web leaderboard client: submits a nickname with a score and downloads the ranking.
//
//   submit:   <webURL><privateCode>/add/<escaped name>/<score>
//   download: <webURL><publicCode>/pipe/     → "name|score|...\n" one line per rank
//
// The codes and the address are settings; the private code is a secret (user settings file or
// PZ_PRIVATE_CODE) and never appears in the log or in a scene dump.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/routine.h"
#include "platform/scene/registry.h"

class DisplayHighscores;

/// One ranking entry.
struct Highscore {
    std::string username;
    int score = 0;

    Highscore() = default;
    Highscore(std::string _username, int _score) : username(std::move(_username)), score(_score) {}
};

/// Why the board would refuse `name` as a player name (empty: it is one it stores): the rules of
/// tools/leaderboard-server, so a row the server could never have written is not drawn.
std::string boardNameProblem(std::string_view name);
/// A score as the board stores it: a plain decimal integer from 0 to 2^31-1.
std::optional<int> boardScore(std::string_view field);

/// What one downloaded reply held.
struct ReplySummary {
    int rows = 0;
    int skipped = 0;
    /// The first skipped line and why (0: none skipped).
    int firstSkippedLine = 0;
    std::string firstProblem;
    /// Lines were there and none of them was a row: the reply is not a ranking.
    bool broken() const { return rows == 0 && skipped > 0; }
};

class Highscores : public pz::Component {
  public:
    std::string privateCode;
    std::string publicCode;
    std::string webURL;
    std::vector<Highscore> highscoresList;
    /// The most recently created Highscores; reads dead once its scene is gone.
    static pz::Ref<Highscores> instance;
    pz::Ref<DisplayHighscores> highscoresDisplay;

    void onCreate() override;

    /// Submits through `instance`; dropped when there is none.
    static void AddNewHighscore(std::string username, int score);
    void DownloadHighscores();
    pz::Routine UploadNewHighscore(std::string username, int score);
    pz::Routine DownloadHighscoresFromDatabase();
    /// Parses a reply into `highscoresList`, keeping only the rows the board's rules allow; a
    /// broken reply leaves the list as it was.
    ReplySummary FormatHighscores(std::string_view textStream);

    /// The two request addresses (empty when a setting they need is missing).
    std::string submitAddress(std::string_view username, int score) const;
    std::string downloadAddress() const;

    // Only the public pieces are scene fields: the private code must never reach a dump.
    static void describe(pz::Describe<Highscores>& d) { d.op("DownloadHighscores", &Highscores::DownloadHighscores); }
};
