#pragma once
// The player's nickname: `Game` on the nickname panel (type, show, save) and `NickAlma`, which
// only shows it. Both send the nickname with the gold total to the web leaderboard when their
// scene starts.
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/scene/registry.h"
#include "platform/ui/button.h"
#include "platform/ui/input_field.h"
#include "platform/ui/text.h"

class Game : public pz::Component {
  public:
    /// A button of the panel; nothing here uses it.
    pz::Ref<pz::Button> okBtn;
    /// The current nickname.
    static std::string username;
    pz::Ref<pz::InputField> nickNameGirisAlani;
    pz::Ref<pz::Text> NickNameAd;

    void onStart() override;
    void onFrame() override;
    void kayıt();
    void NickNameKayıtYap();

    static void describe(pz::Describe<Game>& d) {
        d.field("okBtn", &Game::okBtn)
            .field("nickNameGirisAlani", &Game::nickNameGirisAlani)
            .field("NickNameAd", &Game::NickNameAd)
            .op("kayıt", &Game::kayıt)
            .op("NickNameKayıtYap", &Game::NickNameKayıtYap);
    }
};

class NickAlma : public pz::Component {
  public:
    /// Its own copy of the nickname, apart from Game::username.
    static std::string username;
    pz::Ref<pz::Text> NickNameAd;

    void onStart() override;
    void onFrame() override;
    /// Takes the nickname saved since the scene started and sends the score under it, as a
    /// start does.
    void Refresh();

    static void describe(pz::Describe<NickAlma>& d) {
        d.field("NickNameAd", &NickAlma::NickNameAd).op("Refresh", &NickAlma::Refresh);
    }
};
