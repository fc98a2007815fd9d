#include "social/social_components.h"

#include "platform/scene/registry.h"
#include "social/display_highscores.h"
#include "social/highscores.h"
#include "social/nickname.h"
#include "social/paylas_link.h"
#include "social/score.h"

void registerSocialComponents(pz::Registry& reg) {
    reg.add<::PaylasLink>("PaylasLink");
    reg.add<::DisplayHighscores>("DisplayHighscores");
    reg.add<::Highscores>("Highscores");
    reg.add<::Game>("Game");
    reg.add<::NickAlma>("NickAlma");
    reg.add<::Score>("Score");
}
