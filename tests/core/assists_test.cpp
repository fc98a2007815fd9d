// The two assists: the setting gives the value until the player chooses, the save file keeps the
// choice (1 on, 0 off), and a switch's pair of controls shows it.
#include <gtest/gtest.h>

#include <string>

#include "core/assists.h"
#include "core/save_keys.h"
#include "platform/engine/settings.h"
#include "platform/store/prefs.h"
#include "tests/support/harness.h"

using pz::test::Harness;

TEST(Assists, TheSettingDecidesUntilThePlayerChoosesAndTheSaveFileKeepsTheChoice) {
    Harness h;
    for (const char* name : {"checkpointRestart", "easyStart"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(assists::on(name)) << "off by default";
        pz::Settings::set(name, "true");
        EXPECT_TRUE(assists::on(name)) << "the setting turns it on";
        // The setting is still "true" here, so a false from on() can only come from the choice. It
        // is stored as 0, which has to be told apart from no choice at all.
        ASSERT_TRUE(assists::set(name, false));
        EXPECT_EQ(pz::Prefs::getInt(name), 0);
        EXPECT_FALSE(assists::on(name)) << "the player's choice wins over the setting";
        ASSERT_TRUE(assists::set(name, true));
        EXPECT_EQ(pz::Prefs::getInt(name), 1);
        // The opposite clash: the setting says off while a 1 is stored, and the choice still wins.
        pz::Settings::set(name, "false");
        EXPECT_TRUE(assists::on(name));
    }
    // Both read what the loop left behind: a stored 1 for each name.
    EXPECT_TRUE(assists::checkpointRestart());
    EXPECT_TRUE(assists::easyStart());
    // A name that is no assist is refused and stores nothing.
    EXPECT_FALSE(assists::known("kolayMod"));
    EXPECT_TRUE(assists::known("easyStart"));
    EXPECT_FALSE(assists::set("kolayMod", true));
    EXPECT_FALSE(assists::on("kolayMod"));
    EXPECT_FALSE(pz::Prefs::hasKey("kolayMod"));
}

TEST(Assists, ASwitchShowsTheControlThatFlipsItAndFollowsAChangeMadeElsewhere) {
    Harness h;
    pz::Entity& row = h.engine().createEntity("Satir");
    auto& sw = row.addComponent<AssistSwitch>();
    sw.ayar = "easyStart";
    // The two controls are made and handed to the switch before awaken(), so it has them when it
    // starts.
    pz::Entity& acik = h.engine().createEntity("Acik", &row);
    pz::Entity& kapali = h.engine().createEntity("Kapali", &row);
    sw.acik = &acik;
    sw.kapali = &kapali;
    h.engine().awaken(row);
    h.frames(1);
    EXPECT_TRUE(acik.activeSelf()) << "off: the control that turns it on";
    EXPECT_FALSE(kapali.activeSelf());
    sw.TurnOn();
    EXPECT_TRUE(assists::easyStart());
    // No frame has run since TurnOn(), so the switch updates its controls within the call itself.
    EXPECT_FALSE(acik.activeSelf());
    EXPECT_TRUE(kapali.activeSelf());
    // This bypasses the switch, which catches up during the next frame.
    assists::set("easyStart", false);  // another panel's switch
    h.frames(1);
    EXPECT_TRUE(acik.activeSelf());
    EXPECT_FALSE(kapali.activeSelf());
    // On and off with no frame between them: the controls must end up matching the last call.
    sw.TurnOn();
    sw.TurnOff();
    EXPECT_FALSE(assists::easyStart());
    EXPECT_TRUE(acik.activeSelf());
}
