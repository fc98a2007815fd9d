#include "ads/admob.h"

#include "core/text_table.h"

#include <cctype>
#include <charconv>
#include <limits>
#include <optional>

#include "ads/odul_defteri.h"
#include "core/running_totals.h"
#include "core/save_keys.h"
#include "platform/adservice/ad_service.h"
#include "platform/engine/app.h"
#include "platform/engine/class_values.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/settings.h"
#include "platform/scene/scene_manager.h"

pz::Ref<Admob> Admob::reklamkontrol;

namespace {

const bool registered = pz::ClassValues::add([] { Admob::reklamkontrol = {}; });

// Which handler a subscription is, so a set can be removed as a whole.
enum Handler {
    OnAdLoaded = 1,
    OnAdOpening,
    OnAdClosed,
    OnRewardedLoaded,
    OnRewarded,
    OnRewardedClosed,
    OnRewardedLoadedAltin,
    OnRewardedAltin,
    OnRewardedClosedAltin,
};

// A decimal integer with optional sign and surrounding spaces; nothing for any other text.
std::optional<int> parseDecimal(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    if (b < e && s[b] == '+') ++b;
    int v = 0;
    auto [end, ec] = std::from_chars(s.data() + b, s.data() + e, v);
    if (b == e || ec != std::errc() || end != s.data() + e) return std::nullopt;
    return v;
}

pz::Text* labelOf(pz::Button* b) {
    return b ? b->entity().getComponentInChildren<pz::Text>(/*includeInactive=*/true) : nullptr;
}

}  // namespace

void Admob::onStart() {
    // The screen never dims while the game runs.
    pz::App::sleepTimeout = pz::App::NeverSleep;

    // The first instance serves the whole run; a later one removes itself.
    if (!reklamkontrol) {
        if (entity().parent()) entity().setParent(nullptr);  // only a root survives loads
        entity().keepAcrossLoads = true;
        reklamkontrol = this;
        InterstitialAds::serve(this, this);
        if (pz::Button* b = BtnInterstitial.get()) b->interactable = false;
        idApp = pz::Settings::getString("admobAppId", pz::AdService::kTestAppId);
        idBanner = pz::Settings::getString("admobBannerId", pz::AdService::kTestBannerId);
        idInterstitial = pz::Settings::getString("admobInterstitialId", pz::AdService::kTestInterstitialId);
        idReward = pz::Settings::getString("admobRewardId", pz::AdService::kTestRewardedId);
        adReward = pz::RewardBasedVideoAd::instance();
        OdulluReklamAltin = adReward;
        if (pz::AdService* s = pz::AdService::current())
            s->initialize(idApp);
        else
            pz::log("Admob: no ad service is running; ads stay unloaded");
        RequestBannerAd();
        RequestInterstitialAd();
        // The banner belongs to the scenes that hold an Admob: any load takes it down, and the
        // new scene's own Admob (removing itself below) puts it back up.
        if (pz::SceneManager* m = pz::SceneManager::current()) {
            m->onLoaded([](const std::string&) {
                if (Admob* a = reklamkontrol.get(); a && a->adBanner) a->adBanner->hide();
            });
        }
    } else {
        if (Admob* first = reklamkontrol.get(); first && first->adBanner) first->adBanner->show();
        pz::Engine::get().destroy(entity());
    }

    // Either way the running gold total follows the store.
    NinjaTotals::altin = keys::AltinToplam.get();
}

void Admob::onDestroy() {
    if (adBanner) adBanner->destroy();
    if (adInterstitial) adInterstitial->destroy();
    unsubscribeInterstitialSet();
    unsubscribeBulletSet();
    unsubscribeGoldSet();
    if (reklamkontrol.get() == this) reklamkontrol = {};
    InterstitialAds::stop(this);
}

// ---- operations ----

void Admob::ShowInterstitialAd() {
    if (adInterstitial && adInterstitial->isLoaded()) adInterstitial->show();
}

void Admob::RewardKursunAl() {
    if (pz::Button* b = BtnReward.get()) {
        b->interactable = false;
        if (pz::Text* t = labelOf(b)) t->text = texts::yazi("ads", "loading");
    }
    RequestRewardAd();
}

void Admob::RewardAltinAl() { RequestRewardAdAltin(); }

void Admob::RequestBannerAd() {
    adBanner = pz::BannerView::create(idBanner, pz::AdSize::Banner, position);
    adBanner->loadAd(AdRequestBuild());
}

void Admob::RequestInterstitialAd() {
    // The previous interstitial (already closed) is simply dropped.
    adInterstitial = pz::InterstitialAd::create(idInterstitial);
    adInterstitial->loadAd(AdRequestBuild());
    subscribeInterstitialSet();
}

void Admob::RequestRewardAd() {
    if (!adReward) return;
    // One video answers one request: a gold request still waiting gives way to this one.
    unsubscribeGoldSet();
    adReward->loadAd(AdRequestBuild(), idReward);
    subscribeBulletSet();
}

void Admob::RequestRewardAdAltin() {
    if (!OdulluReklamAltin) return;
    if (adReward && adReward->OnAdLoaded.has({this, OnRewardedLoaded})) {
        // A bullet request still waiting gives way; its button goes back to idle.
        unsubscribeBulletSet();
        resetRewardButton();
    }
    OdulluReklamAltin->loadAd(AdRequestBuild(), idReward);
    subscribeGoldSet();
}

void Admob::ShowRewardAd() {
    if (adReward && adReward->isLoaded()) adReward->show();
}

void Admob::ShowRewardAdAltin() {
    if (OdulluReklamAltin && OdulluReklamAltin->isLoaded()) OdulluReklamAltin->show();
}

void Admob::DestroyBannerAd() {
    if (adBanner) adBanner->destroy();
}

void Admob::DestroyInterstitialAd() {
    if (adInterstitial) adInterstitial->destroy();
}

// ---- interstitial set ----

void Admob::HandleOnAdLoaded(const pz::AdObject&) {
    if (pz::Button* b = BtnInterstitial.get()) b->interactable = true;
}

void Admob::HandleOnAdOpening(const pz::AdObject&) {
    if (pz::Button* b = BtnInterstitial.get()) b->interactable = false;
}

void Admob::HandleOnAdClosed(const pz::AdObject&) {
    unsubscribeInterstitialSet();
    RequestInterstitialAd();
}

// ---- bullet set ----

void Admob::HandleOnRewardedAdLoaded(const pz::AdObject&) { ShowRewardAd(); }

void Admob::HandleOnAdRewarded(const pz::AdObject&, const pz::AdReward&) {
    // The points label gains 50.
    if (pz::Text* t = TxtPoints.get()) {
        if (auto v = parseDecimal(t->text); v && *v <= std::numeric_limits<int>::max() - 50)
            t->text = std::to_string(*v + 50);
        else
            pz::log("Admob: points label \"" + t->text + "\" is not a number; left as it is");
    }
    // Five bullets on the stored total, through the ledger; a live hero's count follows.
    int toplam =
        reward_ledger::pay(reward_ledger::Kind::Kursun, reward_ledger::videoReward(reward_ledger::Kind::Kursun));
    Ninja1Totals::Ninjakursun = toplam;
    NinjaorjTotals::Ninjakursun = toplam;
}

void Admob::HandleOnRewardedAdClosed(const pz::AdObject&) {
    resetRewardButton();
    unsubscribeBulletSet();
}

// ---- gold set ----

void Admob::HandleOnRewardedAdLoadedAltin(const pz::AdObject&) { ShowRewardAdAltin(); }

void Admob::HandleOnAdRewardedAltin(const pz::AdObject&, const pz::AdReward&) {
    const int altin = reward_ledger::videoReward(reward_ledger::Kind::Altin);
    reward_ledger::pay(reward_ledger::Kind::Altin, altin);
}

void Admob::HandleOnRewardedAdClosedAltin(const pz::AdObject&) { unsubscribeGoldSet(); }

// ---- subscriptions ----

void Admob::subscribeInterstitialSet() {
    if (!adInterstitial) return;
    pz::EntityRef guard = entityRef();
    adInterstitial->OnAdLoaded.add(
        {this, OnAdLoaded}, [this](const pz::AdObject& s) { HandleOnAdLoaded(s); }, guard);
    adInterstitial->OnAdOpening.add(
        {this, OnAdOpening}, [this](const pz::AdObject& s) { HandleOnAdOpening(s); }, guard);
    adInterstitial->OnAdClosed.add(
        {this, OnAdClosed}, [this](const pz::AdObject& s) { HandleOnAdClosed(s); }, guard);
}

void Admob::unsubscribeInterstitialSet() {
    if (!adInterstitial) return;
    adInterstitial->OnAdLoaded.remove({this, OnAdLoaded});
    adInterstitial->OnAdOpening.remove({this, OnAdOpening});
    adInterstitial->OnAdClosed.remove({this, OnAdClosed});
}

void Admob::subscribeBulletSet() {
    pz::EntityRef guard = entityRef();
    adReward->OnAdLoaded.add(
        {this, OnRewardedLoaded}, [this](const pz::AdObject& s) { HandleOnRewardedAdLoaded(s); }, guard);
    adReward->OnAdRewarded.add(
        {this, OnRewarded}, [this](const pz::AdObject& s, const pz::AdReward& r) { HandleOnAdRewarded(s, r); }, guard);
    adReward->OnAdClosed.add(
        {this, OnRewardedClosed}, [this](const pz::AdObject& s) { HandleOnRewardedAdClosed(s); }, guard);
}

void Admob::unsubscribeBulletSet() {
    if (!adReward) return;
    adReward->OnAdLoaded.remove({this, OnRewardedLoaded});
    adReward->OnAdRewarded.remove({this, OnRewarded});
    adReward->OnAdClosed.remove({this, OnRewardedClosed});
}

void Admob::subscribeGoldSet() {
    pz::EntityRef guard = entityRef();
    OdulluReklamAltin->OnAdLoaded.add(
        {this, OnRewardedLoadedAltin}, [this](const pz::AdObject& s) { HandleOnRewardedAdLoadedAltin(s); }, guard);
    OdulluReklamAltin->OnAdRewarded.add(
        {this, OnRewardedAltin},
        [this](const pz::AdObject& s, const pz::AdReward& r) { HandleOnAdRewardedAltin(s, r); }, guard);
    OdulluReklamAltin->OnAdClosed.add(
        {this, OnRewardedClosedAltin}, [this](const pz::AdObject& s) { HandleOnRewardedAdClosedAltin(s); }, guard);
}

void Admob::unsubscribeGoldSet() {
    if (!OdulluReklamAltin) return;
    OdulluReklamAltin->OnAdLoaded.remove({this, OnRewardedLoadedAltin});
    OdulluReklamAltin->OnAdRewarded.remove({this, OnRewardedAltin});
    OdulluReklamAltin->OnAdClosed.remove({this, OnRewardedClosedAltin});
}

void Admob::resetRewardButton() {
    if (pz::Button* b = BtnReward.get()) {
        b->interactable = true;
        if (pz::Text* t = labelOf(b)) t->text = "";
    }
}

void Admob::describe(pz::Describe<Admob>& d) {
    d.enumField("position", &Admob::position, pz::adPositionNames())
        .field("idApp", &Admob::idApp)
        .field("idBanner", &Admob::idBanner)
        .field("idInterstitial", &Admob::idInterstitial)
        .field("idReward", &Admob::idReward)
        .field("BtnInterstitial", &Admob::BtnInterstitial)
        .field("BtnReward", &Admob::BtnReward)
        .field("TxtPoints", &Admob::TxtPoints)
        .op("ShowInterstitialAd", &Admob::ShowInterstitialAd)
        .op("RewardKursunAl", &Admob::RewardKursunAl)
        .op("RewardAltinAl", &Admob::RewardAltinAl)
        .op("RequestBannerAd", &Admob::RequestBannerAd)
        .op("RequestInterstitialAd", &Admob::RequestInterstitialAd)
        .op("RequestRewardAd", &Admob::RequestRewardAd)
        .op("RequestRewardAdAltin", &Admob::RequestRewardAdAltin)
        .op("ShowRewardAd", &Admob::ShowRewardAd)
        .op("ShowRewardAdAltin", &Admob::ShowRewardAdAltin)
        .op("DestroyBannerAd", &Admob::DestroyBannerAd)
        .op("DestroyInterstitialAd", &Admob::DestroyInterstitialAd);
}
