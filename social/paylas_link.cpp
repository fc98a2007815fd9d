#include "social/paylas_link.h"

#include "core/notice.h"
#include "core/text_table.h"
#include "platform/engine/log.h"
#include "platform/engine/settings.h"
#include "platform/services/android_bridge.h"
#include "platform/services/url_opener.h"

using namespace pz;

namespace {
const char* kUygulama = "com.Brenvo.PilotZarvok";

std::string host(const char* key, const char* def) {
    std::string h = Settings::getString(key, def);
    while (!h.empty() && h.back() == '/') h.pop_back();
    return h;
}
}  // namespace

std::string PaylasLink::magazaSayfasi() {
    return host("storeHost", "https://play.google.com") + "/store/apps/details?id=" + kUygulama;
}
std::string PaylasLink::magazaListesi() { return host("storeHost", "https://play.google.com") + "/store/apps?gl=TR"; }
std::string PaylasLink::videoSayfasi() {
    return host("videoHost", "https://www.youtube.com") + "/watch?v=" + Settings::getString("videoId");
}

void PaylasLink::OnAndroidTextSharingClick() { startRoutine(ShareAndroidText()); }

void PaylasLink::OniOSTextSharingClick() {}

void PaylasLink::GPlayStoreYorum() { ac(magazaSayfasi()); }
void PaylasLink::RateUs() { ac(magazaListesi()); }
void PaylasLink::GooglePlayLinkNinja() { ac(videoSayfasi()); }

void PaylasLink::ac(const std::string& url) {
    if (UrlOpener::headless()) log("links: no URL opener here, " + url + " recorded");
    // The player learns where the press went: the browser opens behind the game.
    bool ok = UrlOpener::open(url);
    Notice::show(texts::secili("social", ok ? "opening_browser" : "no_link_opener"));
}

Routine PaylasLink::ShareAndroidText() {
    co_await endOfFrame();
    AndroidBridge& b = AndroidBridge::get();
    AndroidObject intentClass = b.findClass("android.content.Intent");
    AndroidObject intentObject = b.newObject("android.content.Intent");
    b.call(intentObject, "setAction", {b.getStaticString(intentClass, "ACTION_SEND")});
    b.call(intentObject, "setType", {std::string("text/plain")});
    b.call(intentObject, "putExtra", {b.getStaticString(intentClass, "EXTRA_SUBJECT"), subject});
    b.call(intentObject, "putExtra", {b.getStaticString(intentClass, "EXTRA_TEXT"), body});
    AndroidObject unity = b.findClass(b.hostActivityClass());
    AndroidObject currentActivity = b.getStaticObject(unity, "currentActivity");
    AndroidObject chooser = b.callStatic(intentClass, "createChooser", {intentObject, std::string("Share Via")});
    b.call(currentActivity, "startActivity", {chooser});
}

void PaylasLink::describe(Describe<PaylasLink>& d) {
    d.field("subject", &PaylasLink::subject)
        .field("body", &PaylasLink::body)
        .op("OnAndroidTextSharingClick", &PaylasLink::OnAndroidTextSharingClick)
        .op("OniOSTextSharingClick", &PaylasLink::OniOSTextSharingClick)
        .op("GPlayStoreYorum", &PaylasLink::GPlayStoreYorum)
        .op("RateUs", &PaylasLink::RateUs)
        .op("GooglePlayLinkNinja", &PaylasLink::GooglePlayLinkNinja);
}
