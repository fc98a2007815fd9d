#include "platform/adservice/ad_objects.h"

#include "platform/adservice/ad_service.h"
#include "platform/engine/class_values.h"
#include "platform/engine/log.h"

namespace pz {
namespace {

const char* kindName(AdObject::Kind k) {
    switch (k) {
    case AdObject::Kind::Banner:
        return "banner";
    case AdObject::Kind::Interstitial:
        return "interstitial";
    case AdObject::Kind::RewardBasedVideo:
        return "rewarded video";
    case AdObject::Kind::Rewarded:
        return "rewarded ad";
    }
    return "ad";
}

std::shared_ptr<RewardBasedVideoAd>& sharedVideo() {
    static std::shared_ptr<RewardBasedVideoAd> v;
    return v;
}

// An app restart gets a fresh app-wide video with no handlers.
const bool registered = ClassValues::add([] { sharedVideo().reset(); });

}  // namespace

void AdObject::unsubscribeOwner(const void* owner) {
    OnAdLoaded.removeOwner(owner);
    OnAdFailedToLoad.removeOwner(owner);
    OnAdOpening.removeOwner(owner);
    OnAdClosed.removeOwner(owner);
}

void AdObject::requestLoad() {
    if (state_ == State::Destroyed) {
        log(std::string("ads: a destroyed ") + kindName(kind_) + " cannot load");
        return;
    }
    if (state_ == State::Showing) {
        log(std::string("ads: the ") + kindName(kind_) + " is on screen; load ignored");
        return;
    }
    state_ = State::Loading;
    ++loadGeneration_;
    if (AdService* s = AdService::current())
        s->load(shared_from_this());
    else
        log(std::string("ads: no ad service is running; ") + kindName(kind_) + " \"" + unitId_ + "\" not loaded");
}

void AdObject::requestShow() {
    if (AdService* s = AdService::current()) s->show(shared_from_this());
}

void AdObject::markDestroyed() { state_ = State::Destroyed; }

// ---- banner ----

std::shared_ptr<BannerView> BannerView::create(std::string unitId, AdSize size, AdPosition position) {
    return std::shared_ptr<BannerView>(new BannerView(std::move(unitId), size, position));
}

void BannerView::loadAd(const AdRequest&) {
    requestLoad();
    if (AdService* s = AdService::current()) s->addBanner(std::static_pointer_cast<BannerView>(shared_from_this()));
}

void BannerView::show() { hidden_ = false; }
void BannerView::hide() { hidden_ = true; }
void BannerView::destroy() { markDestroyed(); }
bool BannerView::visible() const { return isLoaded() && !hidden_; }

// ---- interstitial ----

std::shared_ptr<InterstitialAd> InterstitialAd::create(std::string unitId) {
    return std::shared_ptr<InterstitialAd>(new InterstitialAd(std::move(unitId)));
}

void InterstitialAd::loadAd(const AdRequest&) { requestLoad(); }

void InterstitialAd::show() {
    if (isLoaded()) requestShow();
}

void InterstitialAd::destroy() { markDestroyed(); }

// ---- the app-wide rewarded video ----

std::shared_ptr<RewardBasedVideoAd> RewardBasedVideoAd::instance() {
    auto& v = sharedVideo();
    if (!v) v = std::shared_ptr<RewardBasedVideoAd>(new RewardBasedVideoAd());
    return v;
}

void RewardBasedVideoAd::loadAd(const AdRequest&, std::string unitId) {
    if (!isShowing()) unitId_ = std::move(unitId);
    requestLoad();
}

void RewardBasedVideoAd::show() {
    if (isLoaded()) requestShow();
}

void RewardBasedVideoAd::unsubscribeOwner(const void* owner) {
    AdObject::unsubscribeOwner(owner);
    OnAdRewarded.removeOwner(owner);
}

// ---- per-unit rewarded ads ----

std::shared_ptr<RewardedAd> RewardedAd::create(std::string unitId) {
    return std::shared_ptr<RewardedAd>(new RewardedAd(std::move(unitId)));
}

void RewardedAd::loadAd(const AdRequest&) { requestLoad(); }

void RewardedAd::show() {
    AdService* s = AdService::current();
    std::string why = "Ad is not ready";
    if (s && s->show(shared_from_this(), &why)) return;
    // Not shown: the failure arrives on the loop like any event.
    auto self = std::static_pointer_cast<RewardedAd>(shared_from_this());
    AdError err{why};
    if (s) s->post([self, err] { self->OnAdFailedToShow.fire(*self, err); });
}

void RewardedAd::unsubscribeOwner(const void* owner) {
    AdObject::unsubscribeOwner(owner);
    OnAdFailedToShow.removeOwner(owner);
    OnUserEarnedReward.removeOwner(owner);
}

}  // namespace pz
