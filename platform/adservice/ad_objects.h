#pragma once
// What the advertising service fills: banner views, interstitials, one rewarded video shared by
// the whole app, and rewarded ads of their own unit. Each asks the running AdService (if any) to fill it; the
// service answers on the main loop through the events below.
#include <memory>
#include <string>

#include "platform/adservice/ad_event.h"

namespace pz {

class AdService;

class AdObject : public std::enable_shared_from_this<AdObject> {
  public:
    enum class Kind { Banner, Interstitial, RewardBasedVideo, Rewarded };
    enum class State { Idle, Loading, Loaded, Failed, Showing, Shown, Destroyed };

    virtual ~AdObject() = default;
    AdObject(const AdObject&) = delete;
    AdObject& operator=(const AdObject&) = delete;

    Kind kind() const { return kind_; }
    State state() const { return state_; }
    const std::string& unitId() const { return unitId_; }
    /// Filled and not yet shown.
    bool isLoaded() const { return state_ == State::Loaded; }
    bool isShowing() const { return state_ == State::Showing; }

    AdEvent<const AdObject&> OnAdLoaded;
    AdEvent<const AdObject&, const AdError&> OnAdFailedToLoad;
    AdEvent<const AdObject&> OnAdOpening;
    AdEvent<const AdObject&> OnAdClosed;

    /// Every handler of `owner` on every event of this object.
    virtual void unsubscribeOwner(const void* owner);

  protected:
    AdObject(Kind k, std::string unitId) : unitId_(std::move(unitId)), kind_(k) {}
    void requestLoad();
    void requestShow();
    void markDestroyed();
    std::string unitId_;

  private:
    friend class AdService;
    Kind kind_;
    State state_ = State::Idle;
    uint64_t loadGeneration_ = 0;  // a newer load replaces an older one still in flight
};

class BannerView : public AdObject {
  public:
    static std::shared_ptr<BannerView> create(std::string unitId, AdSize size, AdPosition position);
    void loadAd(const AdRequest& r);
    /// A loaded banner shows by itself; hide() and show() switch it.
    void show();
    void hide();
    void destroy();
    AdSize size() const { return size_; }
    AdPosition position() const { return position_; }
    /// Loaded, not hidden, not destroyed.
    bool visible() const;

  private:
    BannerView(std::string unitId, AdSize s, AdPosition p)
        : AdObject(Kind::Banner, std::move(unitId)), size_(s), position_(p) {}
    AdSize size_;
    AdPosition position_;
    bool hidden_ = false;
};

class InterstitialAd : public AdObject {
  public:
    static std::shared_ptr<InterstitialAd> create(std::string unitId);
    void loadAd(const AdRequest& r);
    /// Covers the screen when loaded; does nothing otherwise.
    void show();
    void destroy();

  private:
    explicit InterstitialAd(std::string unitId) : AdObject(Kind::Interstitial, std::move(unitId)) {}
};

/// The single app-wide rewarded video: obtained, never created; the unit id comes with each load.
class RewardBasedVideoAd : public AdObject {
  public:
    static std::shared_ptr<RewardBasedVideoAd> instance();
    void loadAd(const AdRequest& r, std::string unitId);
    void show();

    /// Once a view at most, and only after the video played to its end.
    AdEvent<const AdObject&, const AdReward&> OnAdRewarded;
    void unsubscribeOwner(const void* owner) override;

  private:
    RewardBasedVideoAd() : AdObject(Kind::RewardBasedVideo, "") {}
};

/// A rewarded ad for one unit id: loaded once, shown once, then replaced by its owner.
class RewardedAd : public AdObject {
  public:
    static std::shared_ptr<RewardedAd> create(std::string unitId);
    void loadAd(const AdRequest& r);
    void show();

    AdEvent<const AdObject&, const AdError&> OnAdFailedToShow;
    AdEvent<const AdObject&, const AdReward&> OnUserEarnedReward;
    void unsubscribeOwner(const void* owner) override;

  private:
    explicit RewardedAd(std::string unitId) : AdObject(Kind::Rewarded, std::move(unitId)) {}
};

}  // namespace pz
