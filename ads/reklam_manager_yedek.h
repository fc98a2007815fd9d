#pragma once
// The backup of ReklamManager: one rewarded ad instead of four, its progress written into three
// status labels, a score of 2 per reward kept in the store, and the rewarded ad shown at the
// third counted death. Each copy of it creates its banner, its interstitial and its rewarded ad for itself.
#include <memory>
#include <string>

#include "platform/adservice/ad_service.h"
#include "platform/engine/component.h"
#include "platform/scene/registry.h"
#include "platform/ui/text.h"

class ReklamManagerYedek : public pz::Component {
  public:
    pz::Ref<pz::Text> bannerDurumText;
    pz::Ref<pz::Text> tamEkranDurumText;
    pz::Ref<pz::Text> odulluReklamText;
    pz::Ref<pz::Text> scoreText;
    pz::Ref<pz::Text> olmeText;
    std::shared_ptr<pz::BannerView> bannerReklam;
    std::shared_ptr<pz::InterstitialAd> gecisReklam;
    std::shared_ptr<pz::RewardedAd> odulluReklam;
    std::string appID;
    std::string interstitialID = pz::AdService::kTestInterstitialId;
    std::string bannerID = pz::AdService::kTestBannerId;
    std::string rewardedID = pz::AdService::kTestRewardedId;
    pz::AdPosition position = pz::AdPosition::Top;
    /// Points, kept in the store.
    int score = 0;
    /// Deaths counted here, a count; the third shows a rewarded video.
    int olmeSayisi = 0;

    /// Declared as in ReklamManager; nothing uses it.
    static pz::Ref<ReklamManagerYedek> reklamkontrol;

    void onStart() override;
    void onDestroy() override;

    void BannerReklam();
    void GecisReklam();
    void OdulluReklam();
    void GecisReklamıGoster();
    void OdulluReklamGoster();
    void OlmeArttır();
    void BannerGizle();
    void ProgramKapat();
    void KayitlariSil();

    void HandleRewardedAdLoaded(const pz::AdObject& sender);
    void HandleRewardedAdFailedToLoad(const pz::AdObject& sender, const pz::AdError& e);
    void HandleRewardedAdOpening(const pz::AdObject& sender);
    void HandleRewardedAdFailedToShow(const pz::AdObject& sender, const pz::AdError& e);
    void HandleRewardedAdClosed(const pz::AdObject& sender);
    void HandleUserEarnedReward(const pz::AdObject& sender, const pz::AdReward& r);

    static void describe(pz::Describe<ReklamManagerYedek>& d);

  private:
    void Events();
    void durum(pz::Ref<pz::Text>& label, const std::string& text);
};
