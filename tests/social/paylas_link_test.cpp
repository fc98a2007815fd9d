// The share, rate and video buttons: the share routine's bridge calls after the frame ends, in
// the Android order, and the three addresses handed to the URL opener.
#include <gtest/gtest.h>

#include "platform/engine/settings.h"
#include "platform/services/desktop_bridge.h"
#include "platform/services/url_opener.h"
#include "social/paylas_link.h"
#include "tests/support/harness.h"

using namespace pz;
using namespace pz::test;

namespace {

struct Links {
    Harness h;
    DesktopBridge bridge;
    PaylasLink* link;
    Links() {
        AndroidBridge::set(&bridge);
        UrlOpener::clear();
        link = &h.engine().createEntity("Paylas").addComponent<PaylasLink>();
        h.frames(1);
    }
    ~Links() { AndroidBridge::set(nullptr); }
};

const std::string kStore = "https://play.google.com/store/apps/details?id=com.Brenvo.PilotZarvok";

TEST(PaylasLink, ShareRunsAfterTheFrameInTheAndroidOrder) {
    Links l;
    EXPECT_EQ(l.link->subject, "Pilot Zarvok Game");
    EXPECT_EQ(l.link->body, kStore);
    l.link->OnAndroidTextSharingClick();
    EXPECT_TRUE(l.bridge.calls().empty()) << "the routine waits for the end of the frame";
    l.h.frames(1);
    const std::vector<std::string> want = {
        "findClass android.content.Intent",
        "new android.content.Intent#2()",
        "getStatic android.content.Intent.ACTION_SEND",
        "call android.content.Intent#2.setAction(\"android.intent.action.SEND\")",
        "call android.content.Intent#2.setType(\"text/plain\")",
        "getStatic android.content.Intent.EXTRA_SUBJECT",
        "call android.content.Intent#2.putExtra(\"android.intent.extra.SUBJECT\", \"Pilot Zarvok Game\")",
        "getStatic android.content.Intent.EXTRA_TEXT",
        "call android.content.Intent#2.putExtra(\"android.intent.extra.TEXT\", \"" + kStore + "\")",
        "findClass org.libsdl.app.SDLActivity",
        "getStatic org.libsdl.app.SDLActivity.currentActivity",
        "callStatic android.content.Intent.createChooser(android.content.Intent#2, \"Share Via\")",
        "call org.libsdl.app.SDLActivity#4.startActivity(android.content.Intent#5)",
    };
    EXPECT_EQ(l.bridge.calls(), want);
    ASSERT_EQ(l.bridge.shares().size(), 1u);
    EXPECT_EQ(l.bridge.shares()[0].subject, "Pilot Zarvok Game");
    EXPECT_EQ(l.bridge.shares()[0].text, kStore);
    EXPECT_EQ(l.bridge.shares()[0].chooserTitle, "Share Via");
}

TEST(PaylasLink, TwoPressesInAFrameRequestTwoChoosersAndTheIosShareDoesNothing) {
    Links l;
    l.link->OnAndroidTextSharingClick();
    l.link->OnAndroidTextSharingClick();
    l.link->OniOSTextSharingClick();
    l.h.frames(1);
    EXPECT_EQ(l.bridge.shares().size(), 2u);
    l.bridge.clear();
    l.link->OniOSTextSharingClick();
    l.h.frames(2);
    EXPECT_TRUE(l.bridge.calls().empty());
    EXPECT_TRUE(UrlOpener::opened().empty());
}

TEST(PaylasLink, EachButtonOpensItsAddressAndHeadlessRunsOnlyRecordIt) {
    Links l;
    Settings::set("videoId", "abc123");
    Settings::set("storeHost", "https://store.example/");
    l.link->GPlayStoreYorum();
    l.link->RateUs();
    l.link->GooglePlayLinkNinja();
    EXPECT_EQ(
        UrlOpener::opened(),
        (std::vector<std::string>{"https://store.example/store/apps/details?id=com.Brenvo.PilotZarvok",
                                  "https://store.example/store/apps?gl=TR", "https://www.youtube.com/watch?v=abc123"}));
    EXPECT_TRUE(l.h.logged("links: no URL opener here, https://store.example/store/apps?gl=TR recorded"));
}

}  // namespace
