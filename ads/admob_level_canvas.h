#pragma once
// A level screen's own gold reward: the gold half of Admob on the shared rewarded video, with
// the button showing "Loading..." while its video is on the way. Lives and dies with its scene.
#include <memory>
#include <string>

#include "platform/adservice/ad_service.h"
#include "platform/engine/component.h"
#include "platform/scene/registry.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

class AdmobLevelCanvas : public pz::Component {
  public:
    std::shared_ptr<pz::RewardBasedVideoAd> OdulluReklamAltin;
    std::string idApp;
    std::string idBanner;
    std::string idInterstitial;
    std::string idReward;
    pz::Ref<pz::Button> BtnReward;
    pz::Ref<pz::Text> TxtPoints;

    /// Declared as in Admob; nothing uses it.
    static pz::Ref<AdmobLevelCanvas> reklamkontrol;

    void onStart() override;
    void onDestroy() override;

    void RewardAltinAl();
    void RequestRewardAdAltin();
    void ShowRewardAdAltin();

    void HandleOnRewardedAdLoadedAltin(const pz::AdObject& sender);
    void HandleOnAdRewardedAltin(const pz::AdObject& sender, const pz::AdReward& reward);
    void HandleOnRewardedAdClosedAltin(const pz::AdObject& sender);

    static void describe(pz::Describe<AdmobLevelCanvas>& d);

  private:
    pz::AdRequest AdRequestBuild() const { return pz::AdRequest::build(); }
    void subscribeGoldSet();
    void unsubscribeGoldSet();
    /// The button's label before it was pressed, for when the video closes.
    std::string etiket_;
};
