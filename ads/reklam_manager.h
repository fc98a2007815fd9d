#pragma once
// The app-wide reward ad manager: one live instance for the run (kept across scene loads), a
// banner, an interstitial, and four per-unit rewarded ads loaded in advance, one per reward
// kind, all four replaced shortly after every show attempt. OdulButonTiklama is what the
// reward and interstitial buttons call.
#include <memory>
#include <string>

#include "platform/adservice/ad_service.h"
#include "platform/engine/component.h"
#include "platform/scene/registry.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

class ReklamManager : public pz::Component {
  public:
    pz::Ref<pz::Text> bannerDurumText;
    pz::Ref<pz::Text> tamEkranDurumText;
    pz::Ref<pz::Text> odulluReklamText;
    std::shared_ptr<pz::BannerView> bannerReklam;
    std::shared_ptr<pz::InterstitialAd> gecisReklam;
    std::shared_ptr<pz::RewardedAd> odulluReklam;
    std::shared_ptr<pz::RewardedAd> odulluReklamKalkan;
    std::shared_ptr<pz::RewardedAd> odulluReklamKursun;
    std::shared_ptr<pz::RewardedAd> OdulluReklamAltin;
    std::string appID;
    std::string interstitialID = pz::AdService::kTestInterstitialId;
    std::string bannerID = pz::AdService::kTestBannerId;
    std::string rewardedID = pz::AdService::kTestRewardedId;
    pz::AdPosition position = pz::AdPosition::Top;
    pz::Ref<pz::Button> FireButtonAcma;
    /// Deaths counted here, a count; the third shows a rewarded video.
    int olmeSayisi = 0;

    static int ReklamSay;
    static pz::Ref<ReklamManager> reklamkontrol;

    void onStart() override;
    void onFrame() override;
    void onDestroy() override;

    void BannerReklam();
    void GecisReklam();
    void OdulluReklam();
    void GecisReklamıGoster();
    void OdulluReklamGosterBos();
    void OdulluReklamGosterKalkan();
    void OdulluReklamGosterKursun();
    void OdulluReklamGosterAltin();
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
    void OdulKalkanAl(const pz::AdObject& sender, const pz::AdReward& r);
    void OdulKursunAl(const pz::AdObject& sender, const pz::AdReward& r);
    void Odul20AltinAl(const pz::AdObject& sender, const pz::AdReward& r);

    static void describe(pz::Describe<ReklamManager>& d);

  private:
    void Events();
    void FireButtonAc();
    void goster(const std::shared_ptr<pz::RewardedAd>& ad);
    /// Runs OdulluReklam() after 0.1 s of real time: the level may stand still under the video.
    void yenidenYukle();
};

class OdulButonTiklama : public pz::Component {
  public:
    /// Shield-button presses, a count (kept in the store).
    int kalkanTiklamaSayaci = 0;

    void onStart() override;

    void GecisReklamTiklama();
    void OdulluReklamBosTiklama();
    void KalkanTiklama();
    void KursunOdulTiklama();
    void Altin20OdulTiklama();

    static void describe(pz::Describe<OdulButonTiklama>& d);
};

namespace reklam {
/// A reward's amount as the ad SDKs print it: 10 for ten, 2.5 for two and a half.
std::string miktar(double amount);
/// Erases the whole store and loads the current scene again by its build number.
void kayitlariSilVeYenidenAc();
/// Gives the level's hero the shield exactly as the shield pickup does; false without one.
bool kalkanVer();
}  // namespace reklam
