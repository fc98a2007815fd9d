#pragma once
// How a hero asks for the interstitial after its third death without knowing the ad managers:
// the live gameplay ad manager (`Admob.reklamkontrol`) serves the request while it is alive.
#include "platform/engine/component.h"

class InterstitialAds {
  public:
    virtual ~InterstitialAds() = default;
    virtual void ShowInterstitialAd() = 0;

    /// The ad manager that shows the interstitial, or nullptr when none serves this run.
    static InterstitialAds* live();
    /// Called by the serving ad manager; `owner` is its component, whose entity's life the
    /// request follows, so a destroyed manager is never asked.
    static void serve(pz::Component* owner, InterstitialAds* ads);
    /// Called when that manager stops serving.
    static void stop(InterstitialAds* ads);

  private:
    static pz::Ref<pz::Component> owner_;
    static InterstitialAds* ads_;
};
