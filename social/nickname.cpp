#include "social/nickname.h"

#include "core/save_keys.h"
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
}  // namespace

void Game::onStart() {
    (void)kResetNames;
    username = keys::NickName.get();
    Highscores::AddNewHighscore(username, keys::AltinToplam.get());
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
}

void NickAlma::onStart() {
    username = keys::NickName.get();
    Highscores::AddNewHighscore(username, keys::AltinToplam.get());
}

void NickAlma::onFrame() {
    if (pz::Text* t = NickNameAd.get()) t->text = " " + username;
}
