// The main menu's link and share buttons, pressed as a finger would: each opens its address
// (or hands the share on) and says so in a notice, in the language the player chose.
#include <gtest/gtest.h>

#include "core/notice.h"
#include "core/save_keys.h"
#include "platform/services/url_opener.h"
#include "platform/ui/ui_system.h"
#include "social/paylas_link.h"
#include "tests/support/harness.h"

using namespace pz;
using namespace pz::test;

namespace {

std::string notice(Harness& h) {
    for (Notice* n : h.engine().findAll<Notice>())
        if (n->entity().activeInHierarchy() && n->message.get()) return n->message.get()->text;
    return "";
}

HarnessOptions mainMenu() {
    HarnessOptions o;
    o.scene = "AnaMenu";
    return o;
}

TEST(LinkNotices, EachLinkButtonOpensItsAddressAndSaysSo) {
    Harness h(mainMenu());
    h.frames(2);
    const std::pair<const char*, std::string> buttons[] = {
        {"Canvas/Paylas/OylaBtn", PaylasLink::magazaListesi()},
        {"Canvas/Paylas/VideoBtn", PaylasLink::videoSayfasi()},
        {"Canvas/Paylas/YorumBtn", PaylasLink::magazaSayfasi()},
    };
    for (auto& [path, url] : buttons) {
        SCOPED_TRACE(path);
        UrlOpener::clear();
        h.frames(200);  // the last notice is gone
        ASSERT_EQ(notice(h), "");
        ASSERT_TRUE(h.rt().ui().clickPath(path));
        h.frames(2);
        EXPECT_EQ(UrlOpener::opened(), std::vector<std::string>{url});
        EXPECT_EQ(notice(h), "Tarayıcında açılıyor…");
    }
    h.frames(200);
    EXPECT_EQ(notice(h), "") << "the notice goes after a few seconds";

    // In English once the player chose it.
    ASSERT_TRUE(h.rt().ui().clickPath("Canvas/DilSecimi/EN"));
    ASSERT_TRUE(h.rt().ui().clickPath("Canvas/Paylas/VideoBtn"));
    h.frames(2);
    EXPECT_EQ(notice(h), "Opening in your browser…");
}

TEST(LinkNotices, ShareSaysWhereTheTextWent) {
    Harness h(mainMenu());
    h.frames(2);
    ASSERT_TRUE(h.rt().ui().clickPath("Canvas/Paylas/PaylasBtn"));
    h.frames(3);
    std::string shown = notice(h);
    EXPECT_TRUE(shown == "Paylaşım metni panoya kopyalandı" || shown == "Paylaşım metni panoya kopyalanamadı")
        << "\"" << shown << "\"";
}

}  // namespace
