#pragma once
// The shipped start and leaderboard screens in the headless harness, with a web client and the
// component types their files name.
#include <optional>

#include "platform/scene/registry.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "progress/check_internet.h"
#include "progress/menu_tiklama.h"
#include "social/display_highscores.h"
#include "social/highscores.h"
#include "social/nickname.h"
#include "social/score.h"
#include "tests/social/lb_peers.h"

namespace pz::test {

class ScreenTest : public ::testing::Test {
  protected:
    bool shown(const char* path) { return h.at(path).activeSelf(); }

    // Peers outlive the web client (its kept-alive connections close first).
    TempDir dir;
    std::optional<LocalLeaderboard> lb;
    Harness h;
    WebClient web{h.engine(), shortWebLimits()};
};

}  // namespace pz::test
