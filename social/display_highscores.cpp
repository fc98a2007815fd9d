#include "social/display_highscores.h"

#include <string>

#include "core/save_keys.h"
#include "core/text_table.h"

void DisplayHighscores::onStart() {
    looks_.clear();
    for (size_t i = 0; i < highscoreFields.size(); ++i) {
        pz::Text* t = highscoreFields[i].get();
        looks_.push_back(t ? Look{t->color, t->bold} : Look{});
        if (t) t->text = texts::yazi("social", "row_loading", int(i) + 1);
    }
    if (pz::Text* s = statusText.get()) s->text.clear();
    highscoresManager = getComponent<Highscores>();
    startRoutine(RefreshHighscores());
}

void DisplayHighscores::OnHighscoresDownloaded(const std::vector<Highscore>& highscoreList) {
    // The board stores names trimmed; the player's own is marked wherever it ranks.
    const std::string me = keys::NickName.get();
    for (size_t i = 0; i < highscoreFields.size(); ++i) {
        pz::Text* t = highscoreFields[i].get();
        if (!t) continue;
        std::string line = std::to_string(i + 1) + ". ";
        bool own = false;
        if (i < highscoreList.size()) {
            line += highscoreList[i].username + " - " + std::to_string(highscoreList[i].score);
            own = !me.empty() && highscoreList[i].username == me;
        }
        if (own) line += texts::secili("social", "own_row");
        t->text = std::move(line);
        t->color = own ? ownRowColor : looks_[i].color;
        t->bold = own || looks_[i].bold;
    }
    if (pz::Text* s = statusText.get()) s->text.clear();
    hasRows_ = true;
}

void DisplayHighscores::OnHighscoresFailed(bool badReply) {
    std::string why = texts::secili("social", badReply ? "board_bad_reply" : "board_no_reply");
    if (hasRows_) {
        why += " " + texts::secili("social", "board_kept_rows");
    } else {
        // Nothing good came yet: the lines stop promising a ranking.
        for (size_t i = 0; i < highscoreFields.size(); ++i)
            if (pz::Text* t = highscoreFields[i].get()) t->text = std::to_string(i + 1) + ". ";
    }
    if (pz::Text* s = statusText.get())
        s->text = why;
    else if (!hasRows_ && !highscoreFields.empty())
        if (pz::Text* t = highscoreFields[0].get()) t->text = why;
}

pz::Routine DisplayHighscores::RefreshHighscores() {
    while (true) {
        if (Highscores* h = highscoresManager.get()) h->DownloadHighscores();
        co_await pz::seconds(kRefreshSeconds);
    }
}
