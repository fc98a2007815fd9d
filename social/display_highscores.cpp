#include "social/display_highscores.h"

#include <string>

#include "core/text_table.h"

void DisplayHighscores::onStart() {
    for (size_t i = 0; i < highscoreFields.size(); ++i)
        if (pz::Text* t = highscoreFields[i].get()) t->text = metin::yazi("social", "row_loading", int(i) + 1);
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
