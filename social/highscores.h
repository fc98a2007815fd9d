#pragma once
// The web leaderboard client: submits a nickname with a score and downloads the ranking.
//
//   submit:   <webURL><privateCode>/add/<escaped name>/<score>
//   download: <webURL><publicCode>/pipe/     → "name|score|...\n" one line per rank
//
// The codes and the address are settings; the private code is a secret (user settings file or
// PZ_PRIVATE_CODE) and never appears in the log or in a scene dump.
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
    void FormatHighscores(std::string_view textStream);

    /// The two request addresses (empty when a setting they need is missing).
    std::string submitAddress(std::string_view username, int score) const;
    std::string downloadAddress() const;

    // Only the public pieces are scene fields: the private code must never reach a dump.
    static void describe(pz::Describe<Highscores>& d) { d.op("DownloadHighscores", &Highscores::DownloadHighscores); }

  private:
    /// Reply lines with a problem are skipped; this many are logged one by one per reply.
    static constexpr int kLoggedBadLines = 5;
};
