#include "social/nickname.h"

#include "core/notice.h"
#include "core/save_keys.h"
#include "core/text_table.h"
#include "platform/engine/class_values.h"
#include "platform/engine/log.h"
#include "social/highscores.h"

std::string Game::username;
std::string NickAlma::username;

namespace {
const bool kResetNames = pz::ClassValues::add([] {
    Game::username.clear();
    NickAlma::username.clear();
});

// The board refuses a score without a name: nothing is sent until a nickname is saved.
void skorGonder(const std::string& ad) {
    if (ad.empty()) {
        pz::log("Highscores: no nickname saved yet; the score is not sent");
        return;
    }
    Highscores::AddNewHighscore(ad, keys::AltinToplam.get());
}
}  // namespace

void Game::onStart() {
    (void)kResetNames;
    username = keys::NickName.get();
    skorGonder(username);
}

void Game::onFrame() {
    if (pz::Text* t = NickNameAd.get()) t->text = " " + username;
}

void Game::kayıt() { keys::NickName.set(username); }

void Game::NickNameKayıtYap() {
    pz::InputField* field = nickNameGirisAlani.get();
    if (!field) {
        pz::log("Game: no nickname field (nickNameGirisAlani) set");
        return;
    }
    std::string t = field->text;
    pz::log("KULLANICI: " + t);
    username = t;
    if (pz::Text* ad = NickNameAd.get()) ad->text = " " + t;
    keys::KullaniciPanel.set(1);
    keys::NickName.set(t);
    // The panel stays as it was: the player is told the name is kept.
    Notice::show(texts::secili("social", "nick_saved"));
}

void NickAlma::onStart() { Refresh(); }

void NickAlma::Refresh() {
    username = keys::NickName.get();
    skorGonder(username);
}

void NickAlma::onFrame() {
    // Without a nickname the place of the name says, once, how to get one on the board.
    if (pz::Text* t = NickNameAd.get())
        t->text = username.empty() ? texts::secili("social", "nick_missing") : " " + username;
}
