#include "core/interstitial_request.h"

#include "platform/engine/class_values.h"

pz::Ref<pz::Component> InterstitialAds::owner_;
InterstitialAds* InterstitialAds::ads_ = nullptr;

namespace {
const bool registered = pz::ClassValues::add([] { InterstitialAds::stop(InterstitialAds::live()); });
}  // namespace

InterstitialAds* InterstitialAds::live() { return owner_ ? ads_ : nullptr; }

void InterstitialAds::serve(pz::Component* owner, InterstitialAds* ads) {
    owner_ = owner;
    ads_ = ads;
}

void InterstitialAds::stop(InterstitialAds* ads) {
    if (ads_ != ads) return;
    owner_ = {};
    ads_ = nullptr;
}
