#pragma once
// The connectivity gate of the start screen: a loading line while one web request probes the
// network, then either the buttons into the game or an error line with a retry button.
#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/routine.h"
#include "platform/scene/registry.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

class CheckInternet : public pz::Component {
  public:
    pz::Ref<pz::Text> loadingtext;
    pz::Ref<pz::Text> connectionErrortext;
    pz::Ref<pz::Button> tryAgainBtn;
    pz::Ref<pz::Button> playBtn;
    pz::Ref<pz::Button> MarketBtn;
    pz::Ref<pz::Button> LeaderboardBtn;

    void onStart() override;
    pz::Routine CheckInternetConnect();
    /// Loads this scene again, which probes anew.
    void TryAgain();
    /// Loads the scene with build number SceneID.
    void Play(int SceneID);

    static void describe(pz::Describe<CheckInternet>& d) {
        d.field("loadingtext", &CheckInternet::loadingtext)
            .field("connectionErrortext", &CheckInternet::connectionErrortext)
            .field("tryAgainBtn", &CheckInternet::tryAgainBtn)
            .field("playBtn", &CheckInternet::playBtn)
            .field("MarketBtn", &CheckInternet::MarketBtn)
            .field("LeaderboardBtn", &CheckInternet::LeaderboardBtn)
            .op("TryAgain", &CheckInternet::TryAgain)
            .op("Play", &CheckInternet::Play);
    }
};
