#pragma once
// The advertising service and its local test-ad network. Ads fill after a real-time delay
// with a fill rate (deterministic: every 1/rate-th request fills), a shown interstitial or
// rewarded video covers the screen with a "TEST AD" card (a countdown for rewarded videos, a
// close control), and loaded banners show as a strip at their position. Every event is
// delivered in beginFrame on the main loop. While a card covers the screen the game gets no
// input: the service clears the frame's input after reading its own close control, so it
// must be added after the InputSystem.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/adservice/ad_objects.h"
#include "platform/engine/engine.h"

namespace pz {

/// A screen rectangle in window pixels.
struct AdRect {
    float x = 0, y = 0, w = 0, h = 0;
    bool contains(float px, float py) const { return px >= x && px < x + w && py >= y && py < y + h; }
};

class AdService : public System {
  public:
    /// The test ids this network publishes: the shipped values of every ad id setting.
    static constexpr const char* kTestAppId = "pz-test-app~0000000000";
    static constexpr const char* kTestBannerId = "pz-test-unit/banner";
    static constexpr const char* kTestInterstitialId = "pz-test-unit/interstitial";
    static constexpr const char* kTestRewardedId = "pz-test-unit/rewarded";

    struct Config {
        /// Real seconds from a load to its loaded (or failed) event.
        double fillDelay = 1.0;
        /// 0–1: the share of loads that fill; 1 fills all, 0 none.
        double fillRate = 1.0;
        /// Real seconds a rewarded video plays before it pays.
        double rewardSeconds = 5.0;
        /// 0–1: the share of rewarded ads that fail to show once loaded (deterministic, as the fill rate).
        double failToShowRate = 0;
        /// Real seconds after a rewarded video closed in which no interstitial shows: two
        /// full-screen ads back to back is what players mind most.
        double interstitialGap = 5;
        std::string rewardType = "coins";
        double rewardAmount = 10;
        /// From the settings "adFillDelay", "adFillRate", "adRewardSeconds", "adFailToShowRate" and
        /// "adInterstitialGapSeconds" over the defaults.
        static Config fromSettings();
    };

    explicit AdService(Config c = Config::fromSettings());
    ~AdService() override;
    AdService(const AdService&) = delete;
    AdService& operator=(const AdService&) = delete;

    /// The running service (the last one constructed and not yet destroyed), or nullptr.
    static AdService* current();

    /// Initialises with the application id; a repeated call only logs.
    void initialize(const std::string& appId);
    bool initialized() const { return initialized_; }
    const std::string& appId() const { return appId_; }

    Config& config() { return cfg_; }
    void setFillDelay(double s) { cfg_.fillDelay = s; }
    void setFillRate(double r) { cfg_.fillRate = r; }

    /// A full-screen ad is up: the game gets no input.
    bool coversScreen() const { return showing_ != nullptr; }
    /// The ad covering the screen, or nullptr.
    const AdObject* showing() const { return showing_.get(); }
    /// Real seconds left on the rewarded countdown (0 for interstitials and once paid).
    double countdownLeft() const;
    /// Presses the card's close control, as the viewer would (the close is delivered at the
    /// next beginFrame).
    void testPressClose();
    /// Loads waiting for their fill.
    size_t pendingLoads() const { return pending_.size(); }
    /// Banners shown now, for drawing.
    std::vector<std::shared_ptr<BannerView>> visibleBanners() const;

    /// The card's layout for a screen of w×h pixels.
    static AdRect cardRect(float w, float h) { return {0, 0, w, h}; }
    static AdRect closeRect(float w, float h);
    static AdRect bannerRect(const BannerView& b, float w, float h);

    void beginFrame() override;
    /// A banner shown or hidden during the frame moves the world's view before it is drawn.
    void afterFrameCalls() override;

    // Used by the ad objects.
    void load(const std::shared_ptr<AdObject>& ad);
    /// False when the ad cannot cover the screen now (not loaded, another ad is up, the
    /// network failed it, too soon after a rewarded video); `why` says which.
    bool show(const std::shared_ptr<AdObject>& ad, std::string* why = nullptr);
    void addBanner(const std::shared_ptr<BannerView>& b);
    void post(std::function<void()> event) { events_.push_back(std::move(event)); }

  private:
    struct Pending {
        std::shared_ptr<AdObject> ad;
        uint64_t generation;
        double due;
    };
    void fill(Pending& p);
    void close();
    void blockInput();

    Config cfg_;
    bool initialized_ = false;
    std::string appId_;
    double fillCredit_ = 0;
    double failShowCredit_ = 0;
    double rewardClosedAt_ = -1e9;
    std::vector<Pending> pending_;
    std::vector<std::function<void()>> events_;
    std::vector<std::weak_ptr<BannerView>> banners_;
    std::shared_ptr<AdObject> showing_;
    double shownAt_ = 0;
    bool paid_ = false;
    bool closePressed_ = false;

  public:
    /// The drawing of the card and banners (a screen layer of the renderer, when one is built in).
    struct Card {
        virtual ~Card() = default;
        /// Once a frame: follows the renderer and keeps the card on top while it covers.
        virtual void update() {}
        /// Keeps the world's view clear of the banners shown now (before the frame is drawn).
        virtual void keepWorldClear() {}
    };

  private:
    std::unique_ptr<Card> card_;
};

/// The card of the build: drawn with the renderer when it is linked in, else nothing.
std::unique_ptr<AdService::Card> makeTestAdCard(AdService& service);

}  // namespace pz
