#include "platform/adservice/ad_service.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/log.h"
#include "platform/engine/settings.h"
#include "platform/engine/time.h"
#include "platform/input/input.h"

namespace pz {
namespace {
AdService* g_current = nullptr;

bool paysReward(const AdObject& a) {
    return a.kind() == AdObject::Kind::RewardBasedVideo || a.kind() == AdObject::Kind::Rewarded;
}
}  // namespace

AdService::Config AdService::Config::fromSettings() {
    Config c;
    c.fillDelay = std::max(0.f, Settings::getFloat("adFillDelay", static_cast<float>(c.fillDelay)));
    c.fillRate = std::clamp(Settings::getFloat("adFillRate", static_cast<float>(c.fillRate)), 0.f, 1.f);
    c.rewardSeconds = std::max(0.f, Settings::getFloat("adRewardSeconds", static_cast<float>(c.rewardSeconds)));
    c.failToShowRate =
        std::clamp(Settings::getFloat("adFailToShowRate", static_cast<float>(c.failToShowRate)), 0.f, 1.f);
    c.interstitialGap =
        std::max(0.f, Settings::getFloat("adInterstitialGapSeconds", static_cast<float>(c.interstitialGap)));
    return c;
}

AdService::AdService(Config c) : cfg_(std::move(c)) {
    g_current = this;
    card_ = makeTestAdCard(*this);
}

AdService::~AdService() {
    card_.reset();
    if (g_current == this) g_current = nullptr;
}

AdService* AdService::current() { return g_current; }

void AdService::initialize(const std::string& appId) {
    if (initialized_) {
        log("ads: already initialised; app id \"" + appId + "\" ignored");
        return;
    }
    initialized_ = true;
    appId_ = appId;
    log("ads: test-ad network initialised for app \"" + appId + "\"");
}

double AdService::countdownLeft() const {
    if (!showing_ || !paysReward(*showing_) || paid_) return 0;
    return std::max(0.0, cfg_.rewardSeconds - (Time::realtimeSinceStartup - shownAt_));
}

void AdService::testPressClose() { closePressed_ = true; }

std::vector<std::shared_ptr<BannerView>> AdService::visibleBanners() const {
    std::vector<std::shared_ptr<BannerView>> out;
    for (auto& w : banners_)
        if (auto b = w.lock(); b && b->visible()) out.push_back(b);
    return out;
}

AdRect AdService::closeRect(float w, float h) {
    float side = std::round(std::max(32.f, h * 0.09f));
    float margin = std::round(h * 0.03f);
    return {w - side - margin, margin, side, side};
}

AdRect AdService::bannerRect(const BannerView& b, float w, float h) {
    // The standard banner is 320×50 at a phone's scale (a 360-point-high landscape screen).
    float scale = h / 360.f;
    float bw = b.size() == AdSize::SmartBanner ? w : std::min(w, 320 * scale);
    float bh = std::round(50 * scale);
    float left = 0, centre = std::round((w - bw) / 2), right = w - bw;
    float top = 0, middle = std::round((h - bh) / 2), bottom = h - bh;
    switch (b.position()) {
    case AdPosition::Top:
        return {centre, top, bw, bh};
    case AdPosition::Bottom:
        return {centre, bottom, bw, bh};
    case AdPosition::TopLeft:
        return {left, top, bw, bh};
    case AdPosition::TopRight:
        return {right, top, bw, bh};
    case AdPosition::BottomLeft:
        return {left, bottom, bw, bh};
    case AdPosition::BottomRight:
        return {right, bottom, bw, bh};
    case AdPosition::Center:
        return {centre, middle, bw, bh};
    }
    return {centre, top, bw, bh};
}

void AdService::load(const std::shared_ptr<AdObject>& ad) {
    // A newer load of the same object replaces the one in flight.
    pending_.erase(std::remove_if(pending_.begin(), pending_.end(), [&](const Pending& p) { return p.ad == ad; }),
                   pending_.end());
    pending_.push_back({ad, ad->loadGeneration_, Time::realtimeSinceStartup + cfg_.fillDelay});
}

bool AdService::show(const std::shared_ptr<AdObject>& ad, std::string* why) {
    auto no = [why](const char* reason) {
        if (why) *why = reason;
        return false;
    };
    if (ad->kind() == AdObject::Kind::Banner) return no("A banner is not shown full screen");
    if (!ad->isLoaded()) return no("Ad is not ready");
    if (showing_) return no("Another ad is on screen");
    double since = Time::realtimeSinceStartup - rewardClosedAt_;
    if (ad->kind() == AdObject::Kind::Interstitial && since < cfg_.interstitialGap) {
        log("ads: interstitial held back; a rewarded video closed " + std::to_string(since) + " s ago");
        return no("Too soon after a rewarded video");
    }
    if (ad->kind() == AdObject::Kind::Rewarded) {
        failShowCredit_ += std::clamp(cfg_.failToShowRate, 0.0, 1.0);
        if (failShowCredit_ >= 1 - 1e-9) {
            // A real network spends the ad on a failed show: it must be loaded anew.
            failShowCredit_ -= 1;
            ad->state_ = AdObject::State::Shown;
            return no("The test network failed to show the ad");
        }
    }
    ad->state_ = AdObject::State::Showing;
    showing_ = ad;
    shownAt_ = Time::realtimeSinceStartup;
    paid_ = false;
    closePressed_ = false;
    post([ad] {
        if (ad->state() != AdObject::State::Destroyed) ad->OnAdOpening.fire(*ad);
    });
    return true;
}

void AdService::addBanner(const std::shared_ptr<BannerView>& b) {
    banners_.erase(std::remove_if(banners_.begin(), banners_.end(), [](auto& w) { return w.expired(); }),
                   banners_.end());
    for (auto& w : banners_)
        if (w.lock() == b) return;
    banners_.push_back(b);
}

void AdService::fill(Pending& p) {
    auto ad = p.ad;
    if (ad->loadGeneration_ != p.generation || ad->state() != AdObject::State::Loading) return;
    // Deterministic fill rate: credit builds up by the rate, and each whole credit is one fill.
    fillCredit_ += std::clamp(cfg_.fillRate, 0.0, 1.0);
    if (fillCredit_ >= 1 - 1e-9) {
        fillCredit_ -= 1;
        ad->state_ = AdObject::State::Loaded;
        post([ad] {
            if (ad->state() != AdObject::State::Destroyed) ad->OnAdLoaded.fire(*ad);
        });
    } else {
        ad->state_ = AdObject::State::Failed;
        post([ad] {
            if (ad->state() != AdObject::State::Destroyed) ad->OnAdFailedToLoad.fire(*ad, AdError{"No fill"});
        });
    }
}

void AdService::close() {
    auto ad = showing_;
    showing_.reset();
    closePressed_ = false;
    if (ad->state() == AdObject::State::Destroyed) return;
    ad->state_ = AdObject::State::Shown;
    if (paysReward(*ad)) rewardClosedAt_ = Time::realtimeSinceStartup;
    post([ad] { ad->OnAdClosed.fire(*ad); });
}

void AdService::blockInput() {
    // Nothing the player does while the card is up reaches the game or its UI.
    Input::reset();
    Input::setBlocked(true);
}

void AdService::beginFrame() {
    double now = Time::realtimeSinceStartup;

    // Loads whose delay is over fill or fail, in the order they were made.
    std::vector<Pending> due;
    for (auto it = pending_.begin(); it != pending_.end();) {
        if (it->due <= now + 1e-9) {
            due.push_back(std::move(*it));
            it = pending_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& p : due) fill(p);

    // The card on screen: pay at the end of the countdown, close on its control or Back.
    if (showing_) {
        if (showing_->state() == AdObject::State::Destroyed) {
            showing_.reset();
        } else {
            if (paysReward(*showing_) && !paid_ && now - shownAt_ >= cfg_.rewardSeconds - 1e-9) {
                paid_ = true;
                AdReward r{cfg_.rewardType, cfg_.rewardAmount};
                auto ad = showing_;
                post([ad, r] {
                    if (ad->kind() == AdObject::Kind::RewardBasedVideo)
                        static_cast<RewardBasedVideoAd&>(*ad).OnAdRewarded.fire(*ad, r);
                    else
                        static_cast<RewardedAd&>(*ad).OnUserEarnedReward.fire(*ad, r);
                });
            }
            Vec2 screen = Input::screenSize(), p = Input::pointerPosition();
            bool clicked = Input::getMouseButtonDown(0) && closeRect(screen.x, screen.y).contains(p.x, p.y);
            if (clicked || closePressed_ || Input::backPressed()) close();
            blockInput();
        }
    } else {
        Input::setBlocked(false);
    }
    if (!coversScreen() && Input::getMouseButtonDown(0)) {
        // A tap on a banner is the banner's, not the game's.
        Vec2 screen = Input::screenSize(), p = Input::pointerPosition();
        for (auto& b : visibleBanners())
            if (bannerRect(*b, screen.x, screen.y).contains(p.x, p.y)) Input::consumePointer();
    }

    // Deliver; events that handlers cause now arrive next frame.
    std::vector<std::function<void()>> now_events;
    now_events.swap(events_);
    for (auto& e : now_events) e();

    if (card_) {
        card_->update();
        card_->keepWorldClear();
    }
}

void AdService::afterFrameCalls() {
    if (card_) card_->keepWorldClear();
}

}  // namespace pz
