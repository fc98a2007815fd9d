#include "ads/reklam_manager_yedek.h"

#include "ads/odul_defteri.h"
#include "ads/reklam_manager.h"
#include "core/running_totals.h"
#include "core/save_keys.h"
#include "platform/engine/app.h"
#include "platform/engine/class_values.h"
#include "platform/engine/log.h"
#include "platform/engine/settings.h"

pz::Ref<ReklamManagerYedek> ReklamManagerYedek::reklamkontrol;

namespace {

const bool registered = pz::ClassValues::add([] { ReklamManagerYedek::reklamkontrol = {}; });

enum Handler { Loaded = 1, FailedToLoad, Opening, FailedToShow, Earned, Closed };

}  // namespace

void ReklamManagerYedek::durum(pz::Ref<pz::Text>& label, const std::string& text) {
    if (pz::Text* t = label.get()) t->text = text;
}

void ReklamManagerYedek::onStart() {
    appID = pz::Settings::getString("reklamAppId", appID);
    bannerID = pz::Settings::getString("reklamBannerId", bannerID);
    interstitialID = pz::Settings::getString("reklamInterstitialId", interstitialID);
    rewardedID = pz::Settings::getString("reklamRewardedId", rewardedID);
    if (pz::AdService* s = pz::AdService::current()) s->initialize(appID);
    BannerReklam();
    GecisReklam();
    OdulluReklam();
    NinjaTotals::altin = keys::AltinToplam.get();
    score = keys::Score.get();
}

void ReklamManagerYedek::onDestroy() {
    // Its ads go with it: nothing of a left scene stays on screen or answers later.
    if (bannerReklam) bannerReklam->destroy();
    if (gecisReklam) gecisReklam->destroy();
    if (odulluReklam) odulluReklam->unsubscribeOwner(this);
}

void ReklamManagerYedek::BannerReklam() {
    bannerReklam = pz::BannerView::create(bannerID, pz::AdSize::SmartBanner, position);
    durum(bannerDurumText, "Banner olusturuldu");
    pz::AdRequest request = pz::AdRequest::build();
    durum(bannerDurumText, "Banner request");
    bannerReklam->loadAd(request);
    bannerReklam->show();
    durum(bannerDurumText, "Banner gosterildi");
}

void ReklamManagerYedek::GecisReklam() {
    durum(tamEkranDurumText, "Tam Ekran");
    gecisReklam = pz::InterstitialAd::create(interstitialID);
    pz::AdRequest request = pz::AdRequest::build();
    durum(tamEkranDurumText, "Tam Ekran request");
    gecisReklam->loadAd(request);
    durum(tamEkranDurumText, "Tam Ekran yüklendi");
}

void ReklamManagerYedek::OdulluReklam() {
    odulluReklam = pz::RewardedAd::create(rewardedID);
    Events();
    odulluReklam->loadAd(pz::AdRequest::build());
}

void ReklamManagerYedek::Events() {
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
        {this, Earned}, [this](O s, R r) { HandleUserEarnedReward(s, r); }, g);
    odulluReklam->OnAdClosed.add(
        {this, Closed}, [this](O s) { HandleRewardedAdClosed(s); }, g);
}

void ReklamManagerYedek::GecisReklamıGoster() {
    if (!gecisReklam || !gecisReklam->isLoaded()) {
        durum(tamEkranDurumText, "Tam Ekran açılamadı");
        return;
    }
    gecisReklam->show();
    invoke(&ReklamManagerYedek::GecisReklam, 0.5f);
}

void ReklamManagerYedek::OdulluReklamGoster() {
    if (!odulluReklam || !odulluReklam->isLoaded()) {
        durum(odulluReklamText, "Ödüllü reklam gösterilemedi");
        return;
    }
    durum(odulluReklamText, "Gösteriliyor ödüllü");
    odulluReklam->show();
    invoke(&ReklamManagerYedek::OdulluReklam, 1.f);
}

void ReklamManagerYedek::OlmeArttır() {
    olmeSayisi += 1;
    durum(olmeText, "Ölme Sayisi: " + std::to_string(olmeSayisi));
    if (olmeSayisi == 3) OdulluReklamGoster();
}

void ReklamManagerYedek::BannerGizle() {
    durum(bannerDurumText, "Gizleme");
    if (bannerReklam) bannerReklam->hide();
}

void ReklamManagerYedek::ProgramKapat() { pz::App::quit(); }

void ReklamManagerYedek::KayitlariSil() { reklam::kayitlariSilVeYenidenAc(); }

// ---- handlers ----

void ReklamManagerYedek::HandleRewardedAdLoaded(const pz::AdObject&) {
    durum(odulluReklamText, "Ödüllü Yüklendi");
    pz::log("Ödüllü Reklam Yüklendi");
}

void ReklamManagerYedek::HandleRewardedAdFailedToLoad(const pz::AdObject&, const pz::AdError& e) {
    durum(odulluReklamText, "Ödüllü Yüklenemedi");
    pz::log("Ödüllü Reklam Yüklenemedi: " + e.message);
}

void ReklamManagerYedek::HandleRewardedAdOpening(const pz::AdObject&) {
    durum(odulluReklamText, "Ödüllü Açılıyor");
    pz::log("HandleRewardedAdOpening event received");
}

void ReklamManagerYedek::HandleRewardedAdFailedToShow(const pz::AdObject&, const pz::AdError& e) {
    pz::log("HandleRewardedAdFailedToShow event received with message: " + e.message);
}

void ReklamManagerYedek::HandleRewardedAdClosed(const pz::AdObject&) {
    durum(odulluReklamText, "Ödüllü Kapandı");
    pz::log("HandleRewardedAdClosed event received");
}

void ReklamManagerYedek::HandleUserEarnedReward(const pz::AdObject&, const pz::AdReward& r) {
    durum(odulluReklamText, "Ödül kazandı");
    addTo(score, 2);
    const int altin = reward_ledger::videoReward(reward_ledger::Kind::Altin);
    reward_ledger::pay(reward_ledger::Kind::Altin, altin);
    olmeSayisi = 0;
    keys::Score.set(score);
    durum(scoreText, "Score: " + std::to_string(score));
    pz::log("HandleRewardedAdRewarded event received for " + reklam::miktar(r.amount) + " " + r.type);
}

void ReklamManagerYedek::describe(pz::Describe<ReklamManagerYedek>& d) {
    d.field("bannerDurumText", &ReklamManagerYedek::bannerDurumText)
        .field("tamEkranDurumText", &ReklamManagerYedek::tamEkranDurumText)
        .field("odulluReklamText", &ReklamManagerYedek::odulluReklamText)
        .field("scoreText", &ReklamManagerYedek::scoreText)
        .field("olmeText", &ReklamManagerYedek::olmeText)
        .field("appID", &ReklamManagerYedek::appID)
        .field("interstitialID", &ReklamManagerYedek::interstitialID)
        .field("bannerID", &ReklamManagerYedek::bannerID)
        .field("rewardedID", &ReklamManagerYedek::rewardedID)
        .enumField("position", &ReklamManagerYedek::position, pz::adPositionNames())
        .field("score", &ReklamManagerYedek::score)
        .field("olmeSayisi", &ReklamManagerYedek::olmeSayisi)
        .op("BannerReklam", &ReklamManagerYedek::BannerReklam)
        .op("GecisReklam", &ReklamManagerYedek::GecisReklam)
        .op("OdulluReklam", &ReklamManagerYedek::OdulluReklam)
        .op("GecisReklamıGoster", &ReklamManagerYedek::GecisReklamıGoster)
        .op("OdulluReklamGoster", &ReklamManagerYedek::OdulluReklamGoster)
        .op("OlmeArttır", &ReklamManagerYedek::OlmeArttır)
        .op("BannerGizle", &ReklamManagerYedek::BannerGizle)
        .op("ProgramKapat", &ReklamManagerYedek::ProgramKapat)
        .op("KayitlariSil", &ReklamManagerYedek::KayitlariSil);
}
