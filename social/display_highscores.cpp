#include "social/display_highscores.h"

#include <string>

void DisplayHighscores::onStart() {
    for (size_t i = 0; i < highscoreFields.size(); ++i)
        if (pz::Text* t = highscoreFields[i].get()) t->text = std::to_string(i + 1) + ". Loading...";
    highscoresManager = getComponent<Highscores>();
    startRoutine(RefreshHighscores());
}

void DisplayHighscores::OnHighscoresDownloaded(const std::vector<Highscore>& highscoreList) {
    for (size_t i = 0; i < highscoreFields.size(); ++i) {
        pz::Text* t = highscoreFields[i].get();
        if (!t) continue;
        std::string line = std::to_string(i + 1) + ". ";
        if (i < highscoreList.size())
            line += highscoreList[i].username + " - " + std::to_string(highscoreList[i].score);
        t->text = std::move(line);
    }
}

pz::Routine DisplayHighscores::RefreshHighscores() {
    while (true) {
        if (Highscores* h = highscoresManager.get()) h->DownloadHighscores();
        co_await pz::seconds(kRefreshSeconds);
    }
}
