#include "ads/admob_level_canvas.h"

#include "ads/odul_defteri.h"
#include "core/running_totals.h"
#include "core/save_keys.h"
#include "core/text_table.h"
#include "platform/engine/class_values.h"
#include "platform/engine/log.h"
#include "platform/engine/settings.h"

pz::Ref<AdmobLevelCanvas> AdmobLevelCanvas::reklamkontrol;

namespace {

const bool registered = pz::ClassValues::add([] { AdmobLevelCanvas::reklamkontrol = {}; });

enum Handler { LoadedAltin = 1, RewardedAltin, ClosedAltin };

pz::Text* labelOf(pz::Button* b) {
    return b ? b->entity().getComponentInChildren<pz::Text>(/*includeInactive=*/true) : nullptr;
}

}  // namespace

void AdmobLevelCanvas::onStart() {
    // The configured ids over whatever the scene holds (the network's test ids by default).
    idApp = pz::Settings::getString("levelCanvasAppId", pz::AdService::kTestAppId);
    idReward = pz::Settings::getString("levelCanvasRewardId", pz::AdService::kTestRewardedId);
    // The gold video is the one shared video of the run.
    OdulluReklamAltin = pz::RewardBasedVideoAd::instance();
    // A repeated initialisation is only logged by the service.
    if (pz::AdService* s = pz::AdService::current()) s->initialize(idApp);
    // The running gold total follows the store.
    NinjaTotals::altin = keys::AltinToplam.get();
}

void AdmobLevelCanvas::onDestroy() {
    // The shared video outlives the level: a reward arriving later pays nothing through us.
    unsubscribeGoldSet();
}

void AdmobLevelCanvas::RewardAltinAl() {
    if (pz::Button* b = BtnReward.get()) {
        b->interactable = false;
        if (pz::Text* t = labelOf(b)) {
            etiket_ = t->text;
            t->text = texts::yazi("ads", "loading");
        }
    }
    RequestRewardAdAltin();
}

void AdmobLevelCanvas::RequestRewardAdAltin() {
    if (!OdulluReklamAltin) return;
    OdulluReklamAltin->loadAd(AdRequestBuild(), idReward);
    subscribeGoldSet();
}

void AdmobLevelCanvas::ShowRewardAdAltin() {
    if (OdulluReklamAltin && OdulluReklamAltin->isLoaded()) OdulluReklamAltin->show();
}

void AdmobLevelCanvas::HandleOnRewardedAdLoadedAltin(const pz::AdObject&) { ShowRewardAdAltin(); }

void AdmobLevelCanvas::HandleOnAdRewardedAltin(const pz::AdObject&, const pz::AdReward&) {
    const int altin = reward_ledger::videoReward(reward_ledger::Kind::Altin);
    reward_ledger::pay(reward_ledger::Kind::Altin, altin);
}

void AdmobLevelCanvas::HandleOnRewardedAdClosedAltin(const pz::AdObject&) {
    unsubscribeGoldSet();
    // The button is ready for another video, with the label it had before.
    if (pz::Button* b = BtnReward.get()) {
        b->interactable = true;
        if (pz::Text* t = labelOf(b)) t->text = etiket_;
    }
}

void AdmobLevelCanvas::subscribeGoldSet() {
    pz::EntityRef g = entityRef();
    OdulluReklamAltin->OnAdLoaded.add(
        {this, LoadedAltin}, [this](const pz::AdObject& s) { HandleOnRewardedAdLoadedAltin(s); }, g);
    OdulluReklamAltin->OnAdRewarded.add(
        {this, RewardedAltin}, [this](const pz::AdObject& s, const pz::AdReward& r) { HandleOnAdRewardedAltin(s, r); },
        g);
    OdulluReklamAltin->OnAdClosed.add(
        {this, ClosedAltin}, [this](const pz::AdObject& s) { HandleOnRewardedAdClosedAltin(s); }, g);
}

void AdmobLevelCanvas::unsubscribeGoldSet() {
    if (!OdulluReklamAltin) return;
    OdulluReklamAltin->OnAdLoaded.remove({this, LoadedAltin});
    OdulluReklamAltin->OnAdRewarded.remove({this, RewardedAltin});
    OdulluReklamAltin->OnAdClosed.remove({this, ClosedAltin});
}

void AdmobLevelCanvas::describe(pz::Describe<AdmobLevelCanvas>& d) {
    d.field("idApp", &AdmobLevelCanvas::idApp)
        .field("idBanner", &AdmobLevelCanvas::idBanner)
        .field("idInterstitial", &AdmobLevelCanvas::idInterstitial)
        .field("idReward", &AdmobLevelCanvas::idReward)
        .field("BtnReward", &AdmobLevelCanvas::BtnReward)
        .field("TxtPoints", &AdmobLevelCanvas::TxtPoints)
        .op("RewardAltinAl", &AdmobLevelCanvas::RewardAltinAl)
        .op("RequestRewardAdAltin", &AdmobLevelCanvas::RequestRewardAdAltin)
        .op("ShowRewardAdAltin", &AdmobLevelCanvas::ShowRewardAdAltin);
}
