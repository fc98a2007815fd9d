#include "ads/reklam_manager.h"

#include <cstdio>

#include "ads/admob.h"
#include "ads/odul_defteri.h"
#include "core/audio_manager.h"
#include "core/running_totals.h"
#include "core/save_keys.h"
#include "hero/player_repawn.h"
#include "platform/engine/app.h"
#include "platform/engine/class_values.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/routine.h"
#include "platform/engine/settings.h"
#include "platform/scene/scene_manager.h"
#include "platform/store/prefs.h"

int ReklamManager::ReklamSay = 0;
pz::Ref<ReklamManager> ReklamManager::reklamkontrol;

namespace {

const bool registered = pz::ClassValues::add([] {
    ReklamManager::reklamkontrol = {};
    ReklamManager::ReklamSay = 0;
});

enum Handler {
    Loaded = 1,
    FailedToLoad,
    Opening,
    FailedToShow,
    EarnedBos,
    EarnedKalkan,
    EarnedKursun,
    EarnedAltin,
    Closed
};

pz::Routine sonra(float saniye, std::function<void()> fn) {
    co_await pz::realSeconds(saniye);
    fn();
}

}  // namespace

namespace reklam {

std::string miktar(double amount) {
    char b[32];
    std::snprintf(b, sizeof b, "%g", amount);
    return b;
}

void kayitlariSilVeYenidenAc() {
    pz::Prefs::deleteAll();
    pz::SceneManager* sm = pz::SceneManager::current();
    if (!sm) return;
    int i = sm->activeBuildIndex();
    if (i >= 0)
        sm->loadScene(i);
    else if (!sm->activeName().empty())
        sm->loadScene(sm->activeName());
}

bool kalkanVer() {
    PlayerRepawn* pr = PlayerRepawn::playerRepawn.get();
    if (!pr) return false;
    // The same steps as picking up a shield ("ZırhAlma"): immune for 11 s, its image shown.
    pr->immortal = true;
    if (AudioManager* am = AudioManager::main.get()) AudioManager::PlaySound(am->KalkanAlma, 1);
    pr->invoke(&PlayerRepawn::ImmortalKapat, 11);
    if (pz::Entity* z = pr->ZırhImage.get()) z->setActive(!pr->ZırhVar);
    if (!pr->ZırhVar) pr->Alindi = 1;
    return true;
}

}  // namespace reklam

// ---- ReklamManager ----

void ReklamManager::onStart() {
    // The first instance serves the run; a later one removes itself.
    if (!reklamkontrol) {
        if (entity().parent()) entity().setParent(nullptr);  // only a root survives loads
        entity().keepAcrossLoads = true;
        reklamkontrol = this;
        appID = pz::Settings::getString("reklamAppId", appID);
        bannerID = pz::Settings::getString("reklamBannerId", bannerID);
        interstitialID = pz::Settings::getString("reklamInterstitialId", interstitialID);
        rewardedID = pz::Settings::getString("reklamRewardedId", rewardedID);
        if (pz::AdService* s = pz::AdService::current()) s->initialize(appID);
        BannerReklam();
        GecisReklam();
        OdulluReklam();
        // As Admob's: the banner goes down at any load and up again in a scene with a manager.
        if (pz::SceneManager* m = pz::SceneManager::current()) {
            m->onLoaded([](const std::string&) {
                if (ReklamManager* r = reklamkontrol.get(); r && r->bannerReklam) r->bannerReklam->hide();
            });
        }
    } else {
        if (ReklamManager* first = reklamkontrol.get(); first && first->bannerReklam) first->bannerReklam->show();
        pz::Engine::get().destroy(entity());
    }
    // Either way the totals follow the store.
    NinjaTotals::altin = keys::AltinToplam.get();
    ReklamSay = keys::ReklamSay.get();
}

void ReklamManager::onFrame() { FireButtonAc(); }

void ReklamManager::onDestroy() {
    for (auto* ad : {&odulluReklam, &odulluReklamKalkan, &odulluReklamKursun, &OdulluReklamAltin})
        if (*ad) (*ad)->unsubscribeOwner(this);
    if (reklamkontrol.get() == this) reklamkontrol = {};
}

void ReklamManager::BannerReklam() {
    bannerReklam = pz::BannerView::create(bannerID, pz::AdSize::SmartBanner, position);
    bannerReklam->loadAd(pz::AdRequest::build());
    bannerReklam->show();
}

void ReklamManager::GecisReklam() {
    gecisReklam = pz::InterstitialAd::create(interstitialID);
    gecisReklam->loadAd(pz::AdRequest::build());
}

void ReklamManager::OdulluReklam() {
    // Four new ads; a shown one keeps its handlers, so its reward still arrives.
    odulluReklamKalkan = pz::RewardedAd::create(rewardedID);
    odulluReklamKursun = pz::RewardedAd::create(rewardedID);
    odulluReklam = pz::RewardedAd::create(rewardedID);
    OdulluReklamAltin = pz::RewardedAd::create(rewardedID);
    Events();
    // One request for all four loads.
    pz::AdRequest request = pz::AdRequest::build();
    odulluReklam->loadAd(request);
    odulluReklamKalkan->loadAd(request);
    odulluReklamKursun->loadAd(request);
    OdulluReklamAltin->loadAd(request);
    // The loads have started, not finished.
    pz::log("Ödüllü Reklam yüklendi");
    // The store notes that the rewarded ads were requested.
    ReklamSay = 1;
    keys::ReklamSay.set(1);
}

void ReklamManager::Events() {
    pz::EntityRef g = entityRef();
    using O = const pz::AdObject&;
    using E = const pz::AdError&;
    using R = const pz::AdReward&;
    odulluReklam->OnAdLoaded.add(
        {this, Loaded}, [this](O s) { HandleRewardedAdLoaded(s); }, g);
    odulluReklam->OnAdFailedToLoad.add(
        {this, FailedToLoad}, [this](O s, E e) { HandleRewardedAdFailedToLoad(s, e); }, g);
    odulluReklam->OnAdOpening.add(
        {this, Opening}, [this](O s) { HandleRewardedAdOpening(s); }, g);
    odulluReklam->OnAdFailedToShow.add(
        {this, FailedToShow}, [this](O s, E e) { HandleRewardedAdFailedToShow(s, e); }, g);
    odulluReklam->OnUserEarnedReward.add(
        {this, EarnedBos}, [this](O s, R r) { HandleUserEarnedReward(s, r); }, g);
    odulluReklamKalkan->OnUserEarnedReward.add(
        {this, EarnedKalkan}, [this](O s, R r) { OdulKalkanAl(s, r); }, g);
    odulluReklamKursun->OnUserEarnedReward.add(
        {this, EarnedKursun}, [this](O s, R r) { OdulKursunAl(s, r); }, g);
    OdulluReklamAltin->OnUserEarnedReward.add(
        {this, EarnedAltin}, [this](O s, R r) { Odul20AltinAl(s, r); }, g);
    odulluReklam->OnAdClosed.add(
        {this, Closed}, [this](O s) { HandleRewardedAdClosed(s); }, g);
}

void ReklamManager::yenidenYukle() {
    startRoutine(sonra(0.1f, [this] { OdulluReklam(); }));
}

void ReklamManager::GecisReklamıGoster() {
    if (gecisReklam && gecisReklam->isLoaded()) gecisReklam->show();
    startRoutine(sonra(0.1f, [this] { GecisReklam(); }));
    yenidenYukle();
}

void ReklamManager::goster(const std::shared_ptr<pz::RewardedAd>& ad) {
    // Shown when ready; otherwise the fire button waits for the next frame.
    if (ad && ad->isLoaded())
        ad->show();
    else if (pz::Button* b = FireButtonAcma.get())
        b->interactable = false;
    // Either way all four are replaced.
    yenidenYukle();
}

void ReklamManager::OdulluReklamGosterBos() { goster(odulluReklam); }
void ReklamManager::OdulluReklamGosterKalkan() { goster(odulluReklamKalkan); }
void ReklamManager::OdulluReklamGosterKursun() { goster(odulluReklamKursun); }
void ReklamManager::OdulluReklamGosterAltin() { goster(OdulluReklamAltin); }

void ReklamManager::FireButtonAc() {
    if (pz::Button* b = FireButtonAcma.get()) b->interactable = ReklamSay > 0;
}

void ReklamManager::OlmeArttır() {
    olmeSayisi += 1;
    if (olmeSayisi == 3) OdulluReklamGosterBos();
}

void ReklamManager::BannerGizle() {
    if (bannerReklam) bannerReklam->hide();
}

void ReklamManager::ProgramKapat() { pz::App::quit(); }

void ReklamManager::KayitlariSil() { reklam::kayitlariSilVeYenidenAc(); }

// ---- handlers ----

void ReklamManager::HandleRewardedAdLoaded(const pz::AdObject&) { pz::log("Ödüllü Reklam Yüklendi"); }

void ReklamManager::HandleRewardedAdFailedToLoad(const pz::AdObject&, const pz::AdError& e) {
    pz::log("Ödüllü Reklam Yüklenemedi: " + e.message);
}

void ReklamManager::HandleRewardedAdOpening(const pz::AdObject&) { pz::log("HandleRewardedAdOpening event received"); }

void ReklamManager::HandleRewardedAdFailedToShow(const pz::AdObject&, const pz::AdError& e) {
    pz::log("HandleRewardedAdFailedToShow event received with message: " + e.message);
}

void ReklamManager::HandleRewardedAdClosed(const pz::AdObject&) { pz::log("HandleRewardedAdClosed event received"); }

void ReklamManager::HandleUserEarnedReward(const pz::AdObject&, const pz::AdReward& r) {
    pz::log("Ödüllü boş reklam gösterildi.." + reklam::miktar(r.amount) + " " + r.type);
}

void ReklamManager::OdulKalkanAl(const pz::AdObject&, const pz::AdReward& r) {
    reklam::kalkanVer();
    pz::log("HandleRewardedAdRewarded event received for " + reklam::miktar(r.amount) + " " + r.type);
}

void ReklamManager::OdulKursunAl(const pz::AdObject&, const pz::AdReward& r) {
    // The live hero's count follows the stored total at once (as the hero's own reward does).
    int toplam =
        reward_ledger::pay(reward_ledger::Kind::Kursun, reward_ledger::videoReward(reward_ledger::Kind::Kursun));
    Ninja1Totals::Ninjakursun = toplam;
    NinjaorjTotals::Ninjakursun = toplam;
    pz::log("Kursun Odul Alındı" + reklam::miktar(r.amount) + " " + r.type);
}

void ReklamManager::Odul20AltinAl(const pz::AdObject&, const pz::AdReward& r) {
    const int altin = reward_ledger::videoReward(reward_ledger::Kind::Altin);
    reward_ledger::pay(reward_ledger::Kind::Altin, altin);
    pz::log("Odul 20Altin Alındı..." + reklam::miktar(r.amount) + " " + r.type);
}

void ReklamManager::describe(pz::Describe<ReklamManager>& d) {
    d.field("bannerDurumText", &ReklamManager::bannerDurumText)
        .field("tamEkranDurumText", &ReklamManager::tamEkranDurumText)
        .field("odulluReklamText", &ReklamManager::odulluReklamText)
        .field("appID", &ReklamManager::appID)
        .field("interstitialID", &ReklamManager::interstitialID)
        .field("bannerID", &ReklamManager::bannerID)
        .field("rewardedID", &ReklamManager::rewardedID)
        .enumField("position", &ReklamManager::position, pz::adPositionNames())
        .field("FireButtonAcma", &ReklamManager::FireButtonAcma)
        .field("olmeSayisi", &ReklamManager::olmeSayisi)
        .op("BannerReklam", &ReklamManager::BannerReklam)
        .op("GecisReklam", &ReklamManager::GecisReklam)
        .op("OdulluReklam", &ReklamManager::OdulluReklam)
        .op("GecisReklamıGoster", &ReklamManager::GecisReklamıGoster)
        .op("OdulluReklamGosterBos", &ReklamManager::OdulluReklamGosterBos)
        .op("OdulluReklamGosterKalkan", &ReklamManager::OdulluReklamGosterKalkan)
        .op("OdulluReklamGosterKursun", &ReklamManager::OdulluReklamGosterKursun)
        .op("OdulluReklamGosterAltin", &ReklamManager::OdulluReklamGosterAltin)
        .op("OlmeArttır", &ReklamManager::OlmeArttır)
        .op("BannerGizle", &ReklamManager::BannerGizle)
        .op("ProgramKapat", &ReklamManager::ProgramKapat)
        .op("KayitlariSil", &ReklamManager::KayitlariSil);
}

// ---- OdulButonTiklama ----

void OdulButonTiklama::onStart() {
    kalkanTiklamaSayaci = keys::KalkanTiklamaKayit.get();
    if (kalkanTiklamaSayaci == 3) keys::ReklamSayaci.set(0);
}

void OdulButonTiklama::GecisReklamTiklama() {
    if (Admob* a = Admob::reklamkontrol.get()) a->ShowInterstitialAd();
}

void OdulButonTiklama::OdulluReklamBosTiklama() {
    if (ReklamManager* r = ReklamManager::reklamkontrol.get()) r->OdulluReklamGosterBos();
}

void OdulButonTiklama::KalkanTiklama() {
    if (ReklamManager* r = ReklamManager::reklamkontrol.get()) r->OdulluReklamGosterKalkan();
}

void OdulButonTiklama::KursunOdulTiklama() {
    if (Admob* a = Admob::reklamkontrol.get()) a->RewardKursunAl();
}

void OdulButonTiklama::Altin20OdulTiklama() {
    if (Admob* a = Admob::reklamkontrol.get()) a->RewardAltinAl();
}

void OdulButonTiklama::describe(pz::Describe<OdulButonTiklama>& d) {
    d.field("kalkanTiklamaSayaci", &OdulButonTiklama::kalkanTiklamaSayaci)
        .op("GecisReklamTiklama", &OdulButonTiklama::GecisReklamTiklama)
        .op("OdulluReklamBosTiklama", &OdulButonTiklama::OdulluReklamBosTiklama)
        .op("KalkanTiklama", &OdulButonTiklama::KalkanTiklama)
        .op("KursunOdulTiklama", &OdulButonTiklama::KursunOdulTiklama)
        .op("Altin20OdulTiklama", &OdulButonTiklama::Altin20OdulTiklama);
}
