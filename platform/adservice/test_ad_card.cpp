// The test-ad network's look: a full-screen card over everything while an interstitial or
// rewarded video is up, and a strip for every banner shown. Drawn as the renderer's topmost
// screen layer, in window pixels.
#include <algorithm>
#include <cmath>
#include <string>

#include "platform/adservice/ad_service.h"
#include "platform/engine/time.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"

namespace pz {
namespace {

const Color kCard{0.13f, 0.15f, 0.22f, 1};
const Color kPanel{0.98f, 0.84f, 0.25f, 1};
const Color kInk{0.08f, 0.08f, 0.1f, 1};
const Color kLight{0.95f, 0.95f, 0.97f, 1};
const Color kBanner{0.2f, 0.45f, 0.85f, 1};

Rect toRect(const AdRect& r) { return {r.x, r.y, r.w, r.h}; }

class TestAdCard : public AdService::Card, public DrawLayer {
  public:
    explicit TestAdCard(AdService& s) : s_(s) {}
    ~TestAdCard() override {
        if (r_ && Renderer::current() == r_) r_->removeLayer(this);
        Camera::reserveScreenStrips(0, 0);
    }

    void update() override {
        Renderer* r = Renderer::current();
        bool covers = s_.coversScreen();
        if (r != r_) {
            if (r_ && Renderer::current() == r_) r_->removeLayer(this);
            r_ = r;
            if (r_) r_->addLayer(this);
        } else if (r_ && covers && !wasCovering_) {
            // Layers added since (new canvases) would draw over us: go back on top.
            r_->removeLayer(this);
            r_->addLayer(this);
        }
        wasCovering_ = covers;
    }

    void keepWorldClear() override {
        // A banner in the upper half holds a strip from the top edge down to its lower edge,
        // one in the lower half from its upper edge to the bottom; one in the middle none.
        Renderer* r = Renderer::current();
        float top = 0, bottom = 0;
        if (r) {
            float w = static_cast<float>(r->width()), h = static_cast<float>(r->height());
            for (auto& b : s_.visibleBanners()) {
                if (b->position() == AdPosition::Center) continue;
                AdRect br = AdService::bannerRect(*b, w, h);
                if (br.y + br.h / 2 < h / 2)
                    top = std::max(top, br.y + br.h);
                else
                    bottom = std::max(bottom, h - br.y);
            }
        }
        if (top != Camera::reservedTop() || bottom != Camera::reservedBottom()) {
            Camera::reserveScreenStrips(top, bottom);
            if (r) r->requestRedraw();
        }
    }

    void drawLayer(Renderer& r) override {
        float w = static_cast<float>(r.width()), h = static_cast<float>(r.height());
        for (auto& b : s_.visibleBanners()) {
            AdRect br = AdService::bannerRect(*b, w, h);
            r.fillRect(toRect(br), kBanner);
            TextStyle st;
            st.size = std::round(br.h * 0.45f);
            st.color = kLight;
            st.align = TextAnchor::MiddleCenter;
            st.bold = true;
            st.wrap = false;
            r.drawText("Test Ad", toRect(br), st);
        }
        if (!s_.coversScreen()) return;

        r.fillRect(toRect(AdService::cardRect(w, h)), kCard);
        Rect panel{w * 0.15f, h * 0.2f, w * 0.7f, h * 0.6f};
        r.fillRect(panel, kPanel);
        TextStyle title;
        title.size = std::round(h * 0.12f);
        title.color = kInk;
        title.align = TextAnchor::MiddleCenter;
        title.bold = true;
        title.wrap = false;
        r.drawText("TEST AD", {panel.x, panel.y, panel.w, panel.h * 0.5f}, title);

        TextStyle line = title;
        line.size = std::round(h * 0.045f);
        line.bold = false;
        r.drawText(subtitle(), {panel.x, panel.y + panel.h * 0.5f, panel.w, panel.h * 0.4f}, line);

        AdRect c = AdService::closeRect(w, h);
        r.fillRect(toRect(c), kLight);
        TextStyle x = title;
        x.size = std::round(c.h * 0.7f);
        r.drawText("X", toRect(c), x);
    }

    void hashLayer(StateHash& hs) override {
        hs.add(s_.coversScreen());
        hs.add(static_cast<int>(std::ceil(s_.countdownLeft())));
        for (auto& b : s_.visibleBanners()) hs.add(static_cast<int>(b->position()));
    }

  private:
    std::string subtitle() const {
        const AdObject* a = s_.showing();
        if (!a) return {};
        if (a->kind() == AdObject::Kind::Interstitial) return "Interstitial - close with X";
        double left = s_.countdownLeft();
        if (left > 0) return "Reward in " + std::to_string(static_cast<int>(std::ceil(left))) + " s";
        return "Reward earned - close with X";
    }

    AdService& s_;
    Renderer* r_ = nullptr;
    bool wasCovering_ = false;
};

}  // namespace

std::unique_ptr<AdService::Card> makeTestAdCard(AdService& service) { return std::make_unique<TestAdCard>(service); }

}  // namespace pz
