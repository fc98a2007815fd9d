// The URL opener and the desktop share bridge, driven the way the share button's routine
// drives the phone's classes.
#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/engine/log.h"
#include "platform/services/desktop_bridge.h"
#include "platform/services/url_opener.h"

namespace pz::test {
namespace {

TEST(UrlOpener, OpensOnlyWebAndStoreAddresses) {
    Log::setQuiet(true);
    UrlOpener::setHeadless(true);
    UrlOpener::clear();
    const std::vector<std::string> accepted = {"https://play.google.com/store/apps/details?id=com.Brenvo.PilotZarvok",
                                               "http://127.0.0.1:8080/watch?v=abc",
                                               "market://details?id=com.Brenvo.PilotZarvok", "HTTPS://EXAMPLE.ORG/"};
    for (const auto& url : accepted) EXPECT_TRUE(UrlOpener::open(url)) << url;
    for (const char* url : {"file:///etc/passwd", "javascript:alert(1)", "", "https:", "https://",
                            "intent://x#Intent;end", "sh -c 'ls'", "mailto:a@b.c"})
        EXPECT_FALSE(UrlOpener::open(url)) << url;
    EXPECT_EQ(UrlOpener::opened(), accepted);
    EXPECT_TRUE(Log::contains("open url: https://play.google.com/store/apps/details?id=com.Brenvo.PilotZarvok"));
    EXPECT_TRUE(Log::contains("open url: refused \"file:///etc/passwd\""));
}

// The share routine's steps, in its order.
void shareText(AndroidBridge& b, const std::string& subject, const std::string& body) {
    AndroidObject intentClass = b.findClass("android.content.Intent");
    AndroidObject intent = b.newObject("android.content.Intent");
    b.call(intent, "setAction", {b.getStaticString(intentClass, "ACTION_SEND")});
    b.call(intent, "setType", {std::string("text/plain")});
    b.call(intent, "putExtra", {b.getStaticString(intentClass, "EXTRA_SUBJECT"), subject});
    b.call(intent, "putExtra", {b.getStaticString(intentClass, "EXTRA_TEXT"), body});
    AndroidObject host = b.findClass(b.hostActivityClass());
    AndroidObject activity = b.getStaticObject(host, "currentActivity");
    AndroidObject chooser = b.callStatic(intentClass, "createChooser", {intent, std::string("Share Via")});
    b.call(activity, "startActivity", {chooser});
}

TEST(DesktopBridge, ATextShareIsRecordedAndCopiedToTheClipboard) {
    Log::setQuiet(true);
    SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    DesktopBridge bridge;
    const std::string store = "https://play.google.com/store/apps/details?id=com.Brenvo.PilotZarvok";
    shareText(bridge, "Pilot Zarvok Game", store);
    shareText(bridge, "Pilot Zarvok Game", "ikinci");  // two presses, two choosers

    ASSERT_EQ(bridge.shares().size(), 2u);
    EXPECT_EQ(bridge.shares()[0].subject, "Pilot Zarvok Game");
    EXPECT_EQ(bridge.shares()[0].text, store);
    EXPECT_EQ(bridge.shares()[0].chooserTitle, "Share Via");
    char* clip = SDL_GetClipboardText();
    EXPECT_STREQ(clip, "ikinci");
    SDL_free(clip);
    EXPECT_TRUE(Log::contains("share: \"Share Via\" chooser for \"Pilot Zarvok Game\", text copied to the clipboard"));
    EXPECT_EQ(bridge.calls()[3], "call android.content.Intent#2.setAction(\"android.intent.action.SEND\")");
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

TEST(DesktopBridge, OnlyACompleteTextShareReachesTheChooser) {
    DesktopBridge bridge;
    AndroidObject cls = bridge.findClass("android.content.Intent");
    AndroidObject intent = bridge.newObject("android.content.Intent");
    bridge.call(intent, "setType", {std::string("text/plain")});  // no action set
    AndroidObject activity = bridge.getStaticObject(bridge.findClass(bridge.hostActivityClass()), "currentActivity");
    ASSERT_TRUE(activity);
    bridge.call(activity, "startActivity", {bridge.callStatic(cls, "createChooser", {intent, std::string("T")})});
    EXPECT_TRUE(bridge.shares().empty());
    // Without video, a share is still recorded (nothing to copy to).
    shareText(bridge, "s", "b");
    EXPECT_EQ(bridge.shares().size(), 1u);
}

TEST(AndroidBridge, DefaultsToTheDesktopBridge) {
    DesktopBridge mine;
    AndroidBridge& fallback = AndroidBridge::get();
    EXPECT_NE(dynamic_cast<DesktopBridge*>(&fallback), nullptr);
    AndroidBridge::set(&mine);
    EXPECT_EQ(&AndroidBridge::get(), &mine);
    AndroidBridge::set(nullptr);
    EXPECT_EQ(&AndroidBridge::get(), &fallback);
}

}  // namespace
}  // namespace pz::test
