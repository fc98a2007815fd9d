// The nickname panel and the tap counter.
#include <gtest/gtest.h>

#include "core/save_keys.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/settings.h"
#include "platform/services/game_services.h"
#include "social/nickname.h"
#include "social/score.h"
#include "tests/support/harness.h"

using namespace pz;
using namespace pz::test;

namespace {

TEST(Nickname, SavedNicknameStaysOnThePanelAndInTheStore) {
    Harness h;
    keys::NickName.set("eski");
    Entity& panel = h.engine().createEntity("NickPanel");
    Game& game = panel.addComponent<Game>();
    InputField& input = h.engine().createEntity("Input", &panel).addComponent<InputField>();
    Text& ad = h.engine().createEntity("Ad", &panel).addComponent<Text>();
    game.nickNameGirisAlani = &input;
    game.NickNameAd = &ad;
    h.frames(2);
    EXPECT_EQ(Game::username, "eski");
    EXPECT_EQ(ad.text, " eski");

    input.text = "Ayşe Nur";
    game.NickNameKayıtYap();
    h.frames(3);
    EXPECT_EQ(ad.text, " Ayşe Nur");
    EXPECT_TRUE(h.logged("KULLANICI: Ayşe Nur"));
    EXPECT_EQ(keys::NickName.get(), "Ayşe Nur");
    EXPECT_EQ(keys::KullaniciPanel.get(), 1);

    // kayıt writes the class-wide name back; a restart reads it from the store.
    Game::username = "Can";
    game.kayıt();
    EXPECT_EQ(keys::NickName.get(), "Can");
    h.restartApp();
    EXPECT_EQ(Game::username, "");
    Entity& again = h.engine().createEntity("Again");
    again.addComponent<Game>();
    NickAlma& nick = again.addComponent<NickAlma>();
    nick.NickNameAd = &h.engine().createEntity("Ad", &again).addComponent<Text>();
    h.frames(2);
    EXPECT_EQ(Game::username, "Can");
    EXPECT_EQ(NickAlma::username, "Can");
    EXPECT_EQ(nick.NickNameAd->text, " Can");
}

TEST(Score, StartsTheGameServicesAndCountsTaps) {
    Harness h;
    Settings::set("leaderboardLevelCompletionId", "local.LevelCompletion");
    GameServices services(h.engine(), h.tempDir() + "/best.json", Score::boardsFromSettings());
    Entity& e = h.engine().createEntity("ScorePanel");
    Score& score = e.addComponent<Score>();
    score.scoretext = &h.engine().createEntity("ScoreText", &e).addComponent<Text>();
    h.frames(3);
    EXPECT_TRUE(services.initialized());
    EXPECT_FALSE(services.config().cloudSaving);
    EXPECT_TRUE(services.config().autoSignIn);
    EXPECT_TRUE(services.config().autoCloudLoad);
    EXPECT_TRUE(h.logged("Initializede"));
    EXPECT_EQ(services.boards().at("LevelCompletion"), "local.LevelCompletion");
    EXPECT_EQ(services.boards().count("highScore"), 1u);

    for (int i = 0; i < 3; ++i) score.ClickScore();
    EXPECT_EQ(score.scoretext->text, "3");

    // Unsubscribed after the first event: a second initialisation logs nothing more.
    Log::clear();
    services.initialize({});
    h.frames(2);
    EXPECT_FALSE(h.logged("Initializede"));
}

}  // namespace
