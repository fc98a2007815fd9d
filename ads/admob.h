#pragma once
// The app-wide gameplay ad manager: one live instance for the whole run (kept across scene
// loads), a banner, an interstitial kept loaded, and the bullet and gold rewards played on the
// shared rewarded video as soon as they have loaded.
#include <memory>
#include <string>

#include "core/interstitial_request.h"
#include "platform/adservice/ad_objects.h"
#include "platform/engine/component.h"
#include "platform/scene/registry.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

class Admob : public pz::Component, public InterstitialAds {
  public:
    std::shared_ptr<pz::BannerView> adBanner;
    std::shared_ptr<pz::InterstitialAd> adInterstitial;
    std::shared_ptr<pz::RewardBasedVideoAd> adReward;
    std::shared_ptr<pz::RewardBasedVideoAd> OdulluReklamAltin;
    pz::AdPosition position = pz::AdPosition::Top;
    std::string idApp;
    std::string idBanner;
    std::string idInterstitial;
    std::string idReward;
    pz::Ref<pz::Button> BtnInterstitial;
    pz::Ref<pz::Button> BtnReward;
    pz::Ref<pz::Text> TxtPoints;

    /// The one live instance.
    static pz::Ref<Admob> reklamkontrol;

    void onStart() override;
    void onDestroy() override;

    void ShowInterstitialAd() override;
    void RewardKursunAl();
    void RewardAltinAl();
    void RequestBannerAd();
    void RequestInterstitialAd();
    void RequestRewardAd();
    void RequestRewardAdAltin();
    void ShowRewardAd();
    void ShowRewardAdAltin();
    void DestroyBannerAd();
    void DestroyInterstitialAd();

    // Interstitial set.
    void HandleOnAdLoaded(const pz::AdObject& sender);
    void HandleOnAdOpening(const pz::AdObject& sender);
    void HandleOnAdClosed(const pz::AdObject& sender);
    // Bullet set.
    void HandleOnRewardedAdLoaded(const pz::AdObject& sender);
    void HandleOnAdRewarded(const pz::AdObject& sender, const pz::AdReward& reward);
    void HandleOnRewardedAdClosed(const pz::AdObject& sender);
    // Gold set.
    void HandleOnRewardedAdLoadedAltin(const pz::AdObject& sender);
    void HandleOnAdRewardedAltin(const pz::AdObject& sender, const pz::AdReward& reward);
    void HandleOnRewardedAdClosedAltin(const pz::AdObject& sender);

    static void describe(pz::Describe<Admob>& d);

  private:
    pz::AdRequest AdRequestBuild() const { return pz::AdRequest::build(); }

    void subscribeInterstitialSet();
    void unsubscribeInterstitialSet();
    void subscribeBulletSet();
    void unsubscribeBulletSet();
    void subscribeGoldSet();
    void unsubscribeGoldSet();
    /// The reward button back to idle: interactable, empty label.
    void resetRewardButton();
};
